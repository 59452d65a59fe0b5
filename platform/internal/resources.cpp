// The resource store: loading a script, lookups by name without regard to case, and the program's own resources.
#include "resources.h"

#include <algorithm>

#include "letter_case.h"
#include "rc_parser.h"

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    return SameTextIgnoringCase(a, b);
}

template <typename T>
const T* FindNamed(const std::vector<T>& list, const std::string& name)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const T& item) { return SameName(item.name, name); });
    return found == list.end() ? nullptr : &*found;
}

const Image* FindImage(const std::vector<std::pair<std::string, Image>>& list, const std::string& name)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return SameName(item.first, name); });
    return found == list.end() ? nullptr : &found->second;
}

} // namespace

void ResourceStore::load(const std::string& script, FileLoader fileLoader)
{
    RcParser::Parse(script, fileLoader, *this);
}

const DialogTemplate* ResourceStore::dialog(const std::string& name) const { return FindNamed(dialogs_, name); }
const MenuTemplate* ResourceStore::menu(const std::string& name) const { return FindNamed(menus_, name); }
const Image* ResourceStore::bitmap(const std::string& name) const { return FindImage(bitmaps_, name); }
const Image* ResourceStore::icon(const std::string& name) const { return FindImage(icons_, name); }
const std::vector<std::string>& ResourceStore::errors() const { return errors_; }

namespace {

const ResourceStore* replacement = nullptr;

} // namespace

void UseResources(const ResourceStore* store) { replacement = store; }

const ResourceStore& TheResources()
{
    if (replacement)
        return *replacement;
    static const ResourceStore resources = [] {
        ResourceStore store;
        bool found = false;
        const std::vector<std::uint8_t> script = BuiltInResourceFile("wexo.rc", found);
        store.load(std::string(script.begin(), script.end()), BuiltInResourceFile);
        return store;
    }();
    return resources;
}
