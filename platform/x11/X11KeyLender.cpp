#include "platform/x11/X11KeyLender.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <string>

namespace platform {

namespace {

// Fetches the server's key types and symbols, lets the change edit them for some key codes,
// and sends the span of key codes from the lowest to the highest edited one back in a single
// request; the keys in between go back exactly as the server gave them.
void ChangeKeys(Display* display, const std::vector<int>& keycodes, const std::function<void(XkbDescPtr, int)>& edit)
{
    if (keycodes.empty())
        return;
    XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!keyboard)
        return;
    for (const int keycode : keycodes)
        edit(keyboard, keycode);
    const auto [lowest, highest] = std::minmax_element(keycodes.begin(), keycodes.end());
    XkbMapChangesRec changes{};
    changes.changed = XkbKeySymsMask;
    changes.first_key_sym = static_cast<KeyCode>(*lowest);
    changes.num_key_syms = static_cast<unsigned char>(*highest - *lowest + 1);
    XkbChangeMap(display, keyboard, &changes);
    XkbFreeKeyboard(keyboard, 0, True);
}

// The level the key type gives a key for the modifiers; 0 when it names none for them.
int LevelOf(const XkbKeyTypeRec& type, unsigned modifiers)
{
    modifiers &= type.mods.mask;
    for (int entry = 0; entry < type.map_count; ++entry) {
        if (type.map[entry].active && type.map[entry].mods.mask == modifiers)
            return type.map[entry].level;
    }
    return 0;
}

// A type of four levels chosen by Shift and the level-three modifier alone, in that order (the
// standard FOUR_LEVEL); -1 when the keyboard has none. Caps Lock and Num Lock leave it alone.
int FindFourLevelType(XkbDescPtr keyboard, unsigned levelThree)
{
    for (int index = 0; index < keyboard->map->num_types; ++index) {
        const XkbKeyTypeRec& type = keyboard->map->types[index];
        if (type.num_levels == 4 && type.mods.mask == (ShiftMask | levelThree) && LevelOf(type, 0) == 0 &&
            LevelOf(type, ShiftMask) == 1 && LevelOf(type, levelThree) == 2 &&
            LevelOf(type, ShiftMask | levelThree) == 3)
            return index;
    }
    return -1;
}

}  // namespace

std::shared_ptr<X11KeyLender> X11KeyLender::ForDisplay(Display* display)
{
    static std::mutex s_mutex;
    static std::map<std::string, std::weak_ptr<X11KeyLender>> s_lenders;
    const std::string name = DisplayString(display);
    std::lock_guard lock(s_mutex);
    if (std::shared_ptr<X11KeyLender> lender = s_lenders[name].lock())
        return lender;
    std::unique_ptr<X11Connection> connection = X11Connection::Open(name);
    if (!connection)
        return nullptr;
    auto lender = std::make_shared<X11KeyLender>(std::move(connection));
    s_lenders[name] = lender;
    return lender;
}

X11KeyLender::X11KeyLender(std::unique_ptr<X11Connection> connection) : m_connection(std::move(connection)) {}

X11KeyLender::~X11KeyLender()
{
    GiveBack(LentKeycodes());
}

int X11KeyLender::LevelThreeKeycode()
{
    if (m_bKeyboardRead)
        return m_levelThreeKeycode;
    m_bKeyboardRead = true;
    m_levelThreeKeycode = 0;
    m_fourLevelType = -1;
    XkbDescPtr keyboard =
        XkbGetMap(m_connection->GetDisplay(), XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
    if (!keyboard)
        return 0;
    // The key must set a modifier of its own, which the four-level type then reads.
    for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
        const unsigned modifier = keyboard->map->modmap[keycode];
        if (XkbKeyNumSyms(keyboard, keycode) == 0 || XkbKeySymsPtr(keyboard, keycode)[0] != XK_ISO_Level3_Shift ||
            modifier == 0 || (modifier & ShiftMask) != 0)
            continue;
        if (const int type = FindFourLevelType(keyboard, modifier); type >= 0) {
            m_levelThreeKeycode = keycode;
            m_fourLevelType = type;
            break;
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return m_levelThreeKeycode;
}

void X11KeyLender::Release(KeySlot slot)
{
    if (const auto held = m_held.find(slot); held != m_held.end())
        m_held.erase(held);
}

void X11KeyLender::NotePress(KeySlot slot, const void* typist)
{
    m_lastPress[slot] = {++m_nPresses, std::chrono::steady_clock::now(), typist};
}

SlotPress X11KeyLender::LastPress(KeySlot slot) const
{
    const auto pressed = m_lastPress.find(slot);
    return pressed == m_lastPress.end() ? SlotPress{} : pressed->second;
}

std::vector<int> X11KeyLender::LentKeycodes() const
{
    std::vector<int> keycodes;
    for (const auto& [keycode, saved] : m_saved)
        keycodes.push_back(keycode);
    return keycodes;
}

std::vector<KeySlot> X11KeyLender::LentSlots() const
{
    std::vector<KeySlot> slots;
    for (const auto& [keycode, saved] : m_saved) {
        for (int level = 0; level < saved.levels; ++level)
            slots.push_back({keycode, level});
    }
    return slots;
}

std::uint32_t X11KeyLender::KeysymLentTo(KeySlot slot) const
{
    const auto found = m_saved.find(slot.keycode);
    if (found == m_saved.end() || slot.level < 0 || slot.level >= kMaxLevels)
        return 0;
    return found->second.lentKeysyms[slot.level];
}

KeySlot X11KeyLender::SlotLentTo(std::uint32_t keysym) const
{
    for (const auto& [keycode, saved] : m_saved) {
        for (int level = 0; level < saved.levels; ++level) {
            if (saved.lentKeysyms[level] == keysym)
                return {keycode, level};
        }
    }
    return {};
}

void X11KeyLender::Lend(const std::map<KeySlot, std::uint32_t>& keysymBySlot)
{
    std::vector<int> keycodes;
    for (const auto& [slot, keysym] : keysymBySlot) {
        if (keycodes.empty() || keycodes.back() != slot.keycode)
            keycodes.push_back(slot.keycode);
    }
    ChangeKeys(m_connection->GetDisplay(), keycodes, [&](XkbDescPtr keyboard, int keycode) {
        if (keycode < keyboard->min_key_code || keycode > keyboard->max_key_code)
            return;
        if (!IsLent(keycode)) {
            SavedKey saved;
            saved.groupInfo = XkbKeyGroupInfo(keyboard, keycode);
            for (int group = 0; group < XkbNumKbdGroups; ++group)
                saved.typeIndexes[group] = XkbKeyKeyTypeIndex(keyboard, keycode, group);
            const KeySym* keysyms = XkbKeySymsPtr(keyboard, keycode);
            saved.keysyms.assign(keysyms, keysyms + XkbKeyNumSyms(keyboard, keycode));
            // One group, its levels empty until a symbol is lent to them.
            int types[XkbNumKbdGroups] = {Levels() == kMaxLevels ? m_fourLevelType : XkbTwoLevelIndex};
            if (XkbChangeTypesOfKey(keyboard, keycode, 1, XkbGroup1Mask, types, nullptr) != Success)
                return;
            std::fill_n(XkbKeySymsPtr(keyboard, keycode), XkbKeyNumSyms(keyboard, keycode), NoSymbol);
            saved.levels = std::min(XkbKeyNumSyms(keyboard, keycode), kMaxLevels);
            m_saved.emplace(keycode, std::move(saved));
        }
        KeySym* keysyms = XkbKeySymsPtr(keyboard, keycode);
        for (auto lent = keysymBySlot.lower_bound({keycode, 0}); lent != keysymBySlot.end() && lent->first.keycode == keycode;
             ++lent) {
            if (lent->first.level >= m_saved.at(keycode).levels)
                continue;
            keysyms[lent->first.level] = lent->second;
            m_saved.at(keycode).lentKeysyms[lent->first.level] = lent->second;
        }
    });
    m_connection->Sync();
}

void X11KeyLender::GiveBack(const std::vector<int>& keycodes)
{
    std::vector<int> lent;
    std::copy_if(keycodes.begin(), keycodes.end(), std::back_inserter(lent), [&](int keycode) { return IsLent(keycode); });
    ChangeKeys(m_connection->GetDisplay(), lent, [&](XkbDescPtr keyboard, int keycode) {
        SavedKey& saved = m_saved.at(keycode);
        const int groups = XkbNumGroups(saved.groupInfo);
        if (XkbChangeTypesOfKey(keyboard, keycode, groups, XkbAllGroupsMask, saved.typeIndexes, nullptr) != Success)
            return;
        keyboard->map->key_sym_map[keycode].group_info = saved.groupInfo;
        KeySym* keysyms = XkbKeySymsPtr(keyboard, keycode);
        const std::size_t count = std::min<std::size_t>(saved.keysyms.size(), XkbKeyNumSyms(keyboard, keycode));
        std::copy_n(saved.keysyms.begin(), count, keysyms);
    });
    m_connection->Sync();
    Forget(lent);
}

void X11KeyLender::Forget(const std::vector<int>& keycodes)
{
    for (const int keycode : keycodes) {
        m_saved.erase(keycode);
        for (int level = 0; level < kMaxLevels; ++level)
            m_lastPress.erase({keycode, level});
    }
}

}  // namespace platform
