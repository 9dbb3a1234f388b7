// The application object. It refuses to start without an X display, with a message that says
// so, before the toolkit would print its own.
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>

namespace {

class PadwrightApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Padwright v2.30");
        frame->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(PadwrightApp);

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "Padwright needs an X display to show its window: DISPLAY is not set.\n");
        return 1;
    }
    return wxEntry(argc, argv);
}
