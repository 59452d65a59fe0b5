// Far pointers: 32-bit tokens for the pointers messages carry, kept in a table the size of what the program holds at once.
#include "far_pointers.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "user.h"

namespace {

// A token is its slot + 1 in the low bits and a serial number above them, so
// that a token kept past its send (a fault of the caller) finds its slot
// taken by another and gives the null pointer, not someone else's.
constexpr unsigned SLOT_BITS = 7;
static_assert(LIVE_FAR_POINTERS <= (1u << SLOT_BITS) - 1);
constexpr std::uint32_t SERIALS = 1u << 23;   // tokens stay below 2^30: positive in a 32-bit LPARAM

struct Slot {
    const void* pointer;
    LPARAM token;
};

struct Table {
    std::array<Slot, LIVE_FAR_POINTERS> slots{};
    std::size_t used = 0;
    std::uint32_t serial = 0;
};

Table& Pointers()
{
    static Table table;
    return table;
}

} // namespace

LPARAM FarPointer(const void* pointer)
{
    if (!pointer)
        return 0;
    Table& table = Pointers();
    if (table.used == LIVE_FAR_POINTERS) {
        std::fprintf(stderr, "wexo: more than %zu far pointers alive at once: the program's messages nest "
                             "without end\n", LIVE_FAR_POINTERS);
        std::abort();
    }
    table.serial = (table.serial + 1) % SERIALS;
    const std::size_t slot = table.used++;
    const LPARAM token = static_cast<LPARAM>((table.serial << SLOT_BITS) | (slot + 1));
    table.slots[slot] = Slot{pointer, token};
    return token;
}

void* FarPointerTarget(LPARAM token)
{
    const Table& table = Pointers();
    if (token <= 0)
        return nullptr;
    const std::size_t slot = (static_cast<std::uint32_t>(token) & ((1u << SLOT_BITS) - 1)) - 1;
    if (slot >= table.used || table.slots[slot].token != token)
        return nullptr;
    return const_cast<void*>(table.slots[slot].pointer);
}

FarPointerScope::FarPointerScope() : mark_(Pointers().used) {}

FarPointerScope::~FarPointerScope()
{
    Table& table = Pointers();
    if (table.used > mark_)
        table.used = mark_;
}

std::size_t LiveFarPointers()
{
    return Pointers().used;
}
