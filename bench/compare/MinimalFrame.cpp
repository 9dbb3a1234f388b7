// The anchor of the start-up benchmark: the smallest wxWidgets program that shows a window, a
// frame with the title given as its argument, started the way the program starts (no OpenGL).
// Whatever the program spends beyond this at start is its own.
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdlib>

namespace {

class MinimalFrameApp : public wxApp {
public:
    bool OnInit() override
    {
        const wxString title = argc > 1 ? argv[1] : wxString("Minimal frame");
        (new wxFrame(nullptr, wxID_ANY, title))->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(MinimalFrameApp);

int main(int argc, char** argv)
{
    ::setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
