#include "kippfeld_u.h"
#include "toolkit/application.h"

int main(int argc, char** argv)
{
    toolkit::Application application(argc, argv);
    application.setDesktopEntry(KIPPFELD_DESKTOP_ENTRY);
    const auto form = toolkit::createForm(Form1);
    return application.run(*form);
}
