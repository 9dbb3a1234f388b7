#include "platform/x11/X11KeyLender.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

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

void X11KeyLender::Release(int keycode)
{
    if (const auto held = m_held.find(keycode); held != m_held.end())
        m_held.erase(held);
}

std::uint64_t X11KeyLender::LastPress(int keycode) const
{
    const auto used = m_lastUse.find(keycode);
    return used == m_lastUse.end() ? 0 : used->second;
}

std::vector<int> X11KeyLender::LentKeycodes() const
{
    std::vector<int> keycodes;
    for (const auto& [keycode, saved] : m_saved)
        keycodes.push_back(keycode);
    return keycodes;
}

std::uint32_t X11KeyLender::KeysymLentTo(int keycode) const
{
    const auto found = m_saved.find(keycode);
    return found == m_saved.end() ? 0 : found->second.lentKeysym;
}

int X11KeyLender::KeycodeLentTo(std::uint32_t keysym) const
{
    for (const auto& [keycode, saved] : m_saved) {
        if (saved.lentKeysym == keysym)
            return keycode;
    }
    return 0;
}

void X11KeyLender::Lend(const std::map<int, std::uint32_t>& keysymByKeycode)
{
    std::vector<int> keycodes;
    for (const auto& [keycode, keysym] : keysymByKeycode)
        keycodes.push_back(keycode);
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
            m_saved.emplace(keycode, std::move(saved));
        }
        // One group of two levels with the same symbol on both: Shift and Caps Lock change
        // nothing, and clients that read the core map see it in both case columns.
        int types[XkbNumKbdGroups] = {XkbTwoLevelIndex};
        if (XkbChangeTypesOfKey(keyboard, keycode, 1, XkbGroup1Mask, types, nullptr) != Success)
            return;
        KeySym* keysyms = XkbKeySymsPtr(keyboard, keycode);
        keysyms[0] = keysyms[1] = keysymByKeycode.at(keycode);
        m_saved.at(keycode).lentKeysym = keysymByKeycode.at(keycode);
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
        m_lastUse.erase(keycode);
    }
}

}  // namespace platform
