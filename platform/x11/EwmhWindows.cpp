#include "platform/x11/EwmhWindows.h"

#include "platform/files/TextEncoding.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <climits>
#include <unistd.h>

namespace platform {

namespace {

// Owner chains are short; a chain that loops must still end.
constexpr int kMaxOwnerSteps = 16;
// Longest property read, in 32-bit units.
constexpr long kMaxPropertyLength = 1 << 20;

constexpr long kSourcePager = 2;  // requests on the user's behalf pass focus-stealing checks
constexpr long kStateAdd = 1;

std::wstring Latin1ToWide(const std::string& bytes)
{
    std::wstring wide;
    for (const unsigned char byte : bytes)
        wide += static_cast<wchar_t>(byte);
    return wide;
}

std::string HostName()
{
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

}  // namespace

std::unique_ptr<WindowList> CreateWindowList()
{
    std::unique_ptr<X11Connection> connection = X11Connection::Open();
    if (!connection)
        return nullptr;
    return std::make_unique<EwmhWindows>(std::move(connection));
}

EwmhWindows::EwmhWindows(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_screenRoot(DefaultRootWindow(m_connection->GetDisplay()))
{
}

unsigned long EwmhWindows::InternAtom(const char* name)
{
    return XInternAtom(m_connection->GetDisplay(), name, False);
}

std::optional<EwmhWindows::Property> EwmhWindows::ReadProperty(WindowId window, const char* name)
{
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_connection->GetDisplay(), window, InternAtom(name), 0, kMaxPropertyLength, False,
                           AnyPropertyType, &type, &format, &count, &remaining, &data)
            != Success
        || !data)
        return std::nullopt;
    if (type == None) {
        XFree(data);
        return std::nullopt;
    }
    Property property;
    property.type = type;
    if (format == 8)
        property.bytes.assign(reinterpret_cast<const char*>(data), count);
    // Xlib hands 32-bit items over as longs.
    if (format == 32)
        property.items.assign(reinterpret_cast<const unsigned long*>(data),
                              reinterpret_cast<const unsigned long*>(data) + count);
    XFree(data);
    return property;
}

std::vector<unsigned long> EwmhWindows::ReadItems(WindowId window, const char* name)
{
    std::optional<Property> property = ReadProperty(window, name);
    return property ? std::move(property->items) : std::vector<unsigned long>();
}

bool EwmhWindows::WindowManagerSupports(const char* hint)
{
    // A window manager that went away leaves its hints on the root window; the check window
    // it names, pointing at itself, shows that one is running now.
    const std::vector<unsigned long> check = ReadItems(m_screenRoot, "_NET_SUPPORTING_WM_CHECK");
    if (check.empty())
        return false;
    const std::vector<unsigned long> selfCheck = ReadItems(check.front(), "_NET_SUPPORTING_WM_CHECK");
    m_connection->TakeErrorCount();
    if (selfCheck.empty() || selfCheck.front() != check.front())
        return false;
    const std::vector<unsigned long> supported = ReadItems(m_screenRoot, "_NET_SUPPORTED");
    return std::find(supported.begin(), supported.end(), InternAtom(hint)) != supported.end();
}

void EwmhWindows::SendToWindowManager(WindowId window, const char* message, long first, long second, long third,
                                      long fourth)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = InternAtom(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = fourth;
    XSendEvent(m_connection->GetDisplay(), m_screenRoot, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(m_connection->GetDisplay());
}

bool EwmhWindows::Exists(WindowId window)
{
    XWindowAttributes attributes;
    const bool exists = window != 0 && XGetWindowAttributes(m_connection->GetDisplay(), window, &attributes) != 0;
    m_connection->TakeErrorCount();
    return exists;
}

std::vector<WindowId> EwmhWindows::StackedWindows()
{
    if (WindowManagerSupports("_NET_CLIENT_LIST_STACKING")) {
        const std::vector<unsigned long> stacked = ReadItems(m_screenRoot, "_NET_CLIENT_LIST_STACKING");
        return {stacked.begin(), stacked.end()};
    }
    // No window manager: the mapped top-level windows, leaving out menus and tooltips.
    Display* display = m_connection->GetDisplay();
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<WindowId> windows;
    if (!XQueryTree(display, m_screenRoot, &rootReturn, &parent, &children, &count))
        return windows;
    for (unsigned index = 0; index < count; ++index) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[index], &attributes) && attributes.map_state == IsViewable
            && !attributes.override_redirect)
            windows.push_back(children[index]);
    }
    if (children)
        XFree(children);
    m_connection->TakeErrorCount();
    return windows;
}

WindowId EwmhWindows::RootOf(WindowId window)
{
    WindowId root = window;
    for (int step = 0; step < kMaxOwnerSteps; ++step) {
        Window owner = 0;
        if (!XGetTransientForHint(m_connection->GetDisplay(), root, &owner) || owner == 0 || owner == root
            || owner == m_screenRoot || !Exists(owner))
            break;
        root = owner;
    }
    return root;
}

std::wstring EwmhWindows::TitleOf(WindowId window)
{
    if (const std::optional<Property> name = ReadProperty(window, "_NET_WM_NAME"))
        return NarrowToWide(name->bytes);
    const std::optional<Property> name = ReadProperty(window, "WM_NAME");
    if (!name)
        return {};
    if (name->type == XA_STRING)
        return Latin1ToWide(name->bytes);
    if (name->type == InternAtom("UTF8_STRING"))
        return NarrowToWide(name->bytes);
    // Compound text: Xlib converts it.
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(name->bytes.data()));
    property.encoding = name->type;
    property.format = 8;
    property.nitems = name->bytes.size();
    char** list = nullptr;
    int count = 0;
    std::wstring title;
    if (Xutf8TextPropertyToTextList(m_connection->GetDisplay(), &property, &list, &count) >= Success && list) {
        if (count > 0)
            title = NarrowToWide(list[0]);
        XFreeStringList(list);
    }
    return title;
}

std::wstring EwmhWindows::ClassOf(WindowId window)
{
    XClassHint hint{};
    if (!XGetClassHint(m_connection->GetDisplay(), window, &hint))
        return {};
    std::wstring className = hint.res_class ? NarrowToWide(hint.res_class) : std::wstring();
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return className;
}

std::wstring EwmhWindows::ProgramOf(WindowId window)
{
    const std::vector<unsigned long> pid = ReadItems(window, "_NET_WM_PID");
    if (pid.empty() || pid.front() == 0 || pid.front() > INT_MAX)
        return {};
    // The process number means something only on the machine the program runs on.
    if (const std::optional<Property> machine = ReadProperty(window, "WM_CLIENT_MACHINE")) {
        if (machine->bytes != HostName())
            return {};
    }
    const std::string link = "/proc/" + std::to_string(pid.front()) + "/exe";
    std::array<char, 4096> path{};
    const ssize_t length = readlink(link.c_str(), path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    std::string program(path.data(), static_cast<std::size_t>(length));
    // The program file was replaced since it started; the path is still the one it ran from.
    const std::string deleted = " (deleted)";
    if (program.size() > deleted.size() && program.ends_with(deleted))
        program.resize(program.size() - deleted.size());
    return NarrowToWide(program);
}

bool EwmhWindows::IsMinimised(WindowId window)
{
    const std::vector<unsigned long> states = ReadItems(window, "_NET_WM_STATE");
    if (std::find(states.begin(), states.end(), InternAtom("_NET_WM_STATE_HIDDEN")) != states.end())
        return true;
    const std::vector<unsigned long> wmState = ReadItems(window, "WM_STATE");
    return !wmState.empty() && wmState.front() == IconicState;
}

std::vector<WindowInfo> EwmhWindows::ListWindows()
{
    std::vector<WindowInfo> windows;
    if (m_connection->IsLost())
        return windows;
    const std::vector<WindowId> stacked = StackedWindows();
    for (auto window = stacked.rbegin(); window != stacked.rend(); ++window) {
        WindowInfo info;
        info.window = *window;
        info.root = RootOf(*window);
        info.title = TitleOf(info.root);
        info.className = ClassOf(info.root);
        info.programPath = ProgramOf(*window);
        info.minimised = IsMinimised(info.root);
        windows.push_back(std::move(info));
    }
    // A window that closed while it was being read is listed with what could be read.
    m_connection->TakeErrorCount();
    return windows;
}

void EwmhWindows::RestoreWindow(WindowId window)
{
    if (!Exists(window) || !IsMinimised(window))
        return;
    // A minimised window that is mapped again comes back in the state it had.
    XMapWindow(m_connection->GetDisplay(), window);
    XFlush(m_connection->GetDisplay());
}

void EwmhWindows::MaximiseWindow(WindowId window)
{
    if (!Exists(window) || !WindowManagerSupports("_NET_WM_STATE"))
        return;
    SendToWindowManager(window, "_NET_WM_STATE", kStateAdd, static_cast<long>(InternAtom("_NET_WM_STATE_MAXIMIZED_VERT")),
                        static_cast<long>(InternAtom("_NET_WM_STATE_MAXIMIZED_HORZ")), kSourcePager);
}

bool EwmhWindows::ActivateWindow(WindowId window)
{
    if (!Exists(window))
        return false;
    if (WindowManagerSupports("_NET_ACTIVE_WINDOW")) {
        SendToWindowManager(window, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime);
        return true;
    }
    Display* display = m_connection->GetDisplay();
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    m_connection->Sync();
    return m_connection->TakeErrorCount() == 0;
}

}  // namespace platform
