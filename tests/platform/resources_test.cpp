// Tests of the program's own resources as built in: every resource the program names is there and reads without error.
#include <gtest/gtest.h>

#include "resources.h"

TEST(BuiltInResources, ParseWithoutErrors)
{
    const ResourceStore& store = TheResources();
    for (const std::string& error : store.errors())
        ADD_FAILURE() << error;
    for (const char* menu : {"MENU0", "MENU1", "MENU2"})
        EXPECT_NE(store.menu(menu), nullptr) << menu;
    for (const char* dialog : {"ABOUT", "CONF", "BLANK"})
        EXPECT_NE(store.dialog(dialog), nullptr) << dialog;
}

TEST(BuiltInResources, PicturesHaveTheirSizes)
{
    const ResourceStore& store = TheResources();
    for (int k = 1; k <= 8; ++k) {
        const Image* algorithm = store.bitmap("alg" + std::to_string(k));
        const Image* wave = store.bitmap("Wave" + std::to_string(k));
        ASSERT_NE(algorithm, nullptr) << k;
        ASSERT_NE(wave, nullptr) << k;
        EXPECT_EQ(algorithm->width, 72);
        EXPECT_EQ(algorithm->height, 72);
        EXPECT_EQ(wave->width, 40);
        EXPECT_EQ(wave->height, 20);
    }
    const Image* icon = store.icon("WEXO_ICON");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->pixels.front(), IMAGE_TRANSPARENT);   // the corners are masked out
}

TEST(BuiltInResources, ConfigurationDialogKeepsItsControls)
{
    const DialogTemplate* conf = TheResources().dialog("conf");
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->caption, "Configure");
    auto text = [&](int id) {
        for (const ControlTemplate& control : conf->controls)
            if (control.id == id)
                return control.className + ":" + control.text;
        return std::string("missing");
    };
    EXPECT_EQ(text(105), "edit:330");
    EXPECT_EQ(text(106), "static:Port (MPU) in Hex (default is 330):");
    EXPECT_EQ(text(107), "combobox:");
    EXPECT_EQ(text(108), "static:MIDI interface:");
}
