// Looks at the running program from outside for the end-to-end tests:
//   e2e_probe tree APP   the accessibility tree of application APP, one line per element:
//                        depth, role, name, x, y, width, height (screen), states, text,
//                        description (a tool tip)
//   e2e_probe watch SECONDS NAME...
//                        prints "ready" once it listens, then, for SECONDS, the name of
//                        each element that is shown (or renamed) with one of the NAMEs,
//                        one a line, as the program announces it: a message that is
//                        shown for a few seconds only is seen however slowly a tree
//                        is read on a busy machine
//   e2e_probe unnamed APP the shown controls a person can press that have no
//                        accessible name: role, x, y, width, height, description
//   e2e_probe qr PNG     the text of the QR code in the picture PNG
// Exit code 1 when the application or the QR code is not found.
#include <QImage>

#include <ZXing/ReadBarcode.h>
#include <atspi/atspi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Tabs and line breaks would break the one-line-per-element format.
std::string oneLine(const gchar* text)
{
    std::string line = text ? text : "";
    for (char& c : line)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return line;
}

std::string takeText(gchar* text)
{
    std::string line = oneLine(text);
    g_free(text);
    return line;
}

std::string statesOf(AtspiAccessible* element)
{
    static constexpr std::pair<AtspiStateType, const char*> kStates[] = {
        {ATSPI_STATE_SHOWING, "showing"},   {ATSPI_STATE_ENABLED, "enabled"},
        {ATSPI_STATE_FOCUSED, "focused"},   {ATSPI_STATE_CHECKED, "checked"},
        {ATSPI_STATE_SELECTED, "selected"}, {ATSPI_STATE_EDITABLE, "editable"},
    };
    std::string states;
    AtspiStateSet* set = atspi_accessible_get_state_set(element);
    for (const auto& [state, name] : kStates) {
        if (set && atspi_state_set_contains(set, state))
            states += states.empty() ? name : std::string(",") + name;
    }
    if (set)
        g_object_unref(set);
    return states.empty() ? "-" : states;
}

std::string textOf(AtspiAccessible* element)
{
    AtspiText* text = atspi_accessible_get_text_iface(element);
    if (!text)
        return {};
    GError* error = nullptr;
    std::string content = takeText(atspi_text_get_text(text, 0, 500, &error));
    g_clear_error(&error);
    g_object_unref(text);
    return content;
}

// What one element says about itself.
struct Element {
    std::string role, name, description;
    int x = 0, y = 0, width = 0, height = 0;
};

Element readElement(AtspiAccessible* element)
{
    Element e;
    GError* error = nullptr;
    e.role = takeText(atspi_accessible_get_role_name(element, &error));
    g_clear_error(&error);
    e.name = takeText(atspi_accessible_get_name(element, &error));
    g_clear_error(&error);
    e.description = takeText(atspi_accessible_get_description(element, &error));
    g_clear_error(&error);
    if (AtspiComponent* component = atspi_accessible_get_component_iface(element)) {
        if (AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error)) {
            e.x = rect->x, e.y = rect->y, e.width = rect->width, e.height = rect->height;
            g_free(rect);
        }
        g_clear_error(&error);
        g_object_unref(component);
    }
    return e;
}

template <typename Visit> void forEachChild(AtspiAccessible* element, Visit visit)
{
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(element, &error);
    g_clear_error(&error);
    for (int i = 0; i < count; ++i) {
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(element, i, &error)) {
            visit(child);
            g_object_unref(child);
        }
        g_clear_error(&error);
    }
}

void printTree(AtspiAccessible* element, int depth)
{
    const Element e = readElement(element);
    std::printf("%d\t%s\t%s\t%d\t%d\t%d\t%d\t%s\t%s\t%s\n", depth, e.role.c_str(), e.name.c_str(), e.x, e.y,
                e.width, e.height, statesOf(element).c_str(), textOf(element).c_str(), e.description.c_str());
    forEachChild(element, [depth](AtspiAccessible* child) { printTree(child, depth + 1); });
}

bool isPressable(const std::string& role)
{
    static const std::string kRoles[] = {"push button", "toggle button",   "check box",       "radio button",
                                         "menu item",   "check menu item", "radio menu item", "link",
                                         "combo box",   "page tab",        "spin button"};
    return std::ranges::find(kRoles, role) != std::end(kRoles);
}

void printNameless(AtspiAccessible* element)
{
    // Nothing under a hidden element shows either.
    if (statesOf(element).find("showing") == std::string::npos)
        return;
    const Element e = readElement(element);
    if (isPressable(e.role) && e.name.find_first_not_of(' ') == std::string::npos)
        std::printf("%s\t%d\t%d\t%d\t%d\t%s\n", e.role.c_str(), e.x, e.y, e.width, e.height,
                    e.description.c_str());
    forEachChild(element, printNameless);
}

int forApplication(const std::string& application, void (*visit)(AtspiAccessible*))
{
    if (atspi_init() < 0)
        return 1;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(desktop, &error);
    g_clear_error(&error);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        g_clear_error(&error);
        if (!app)
            continue;
        if (takeText(atspi_accessible_get_name(app, &error)) == application) {
            visit(app);
            found = true;
        }
        g_clear_error(&error);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found ? 0 : 1;
}

void announced(AtspiEvent* event, void* data)
{
    const auto& names = *static_cast<const std::vector<std::string>*>(data);
    // A showing state that is cleared (detail1 0) is a message going away.
    const bool shown = std::string(event->type).starts_with("object:property-change") || event->detail1 != 0;
    if (shown && event->source) {
        GError* error = nullptr;
        const std::string name = takeText(atspi_accessible_get_name(event->source, &error));
        g_clear_error(&error);
        if (std::ranges::find(names, name) != names.end()) {
            std::printf("%s\n", name.c_str());
            std::fflush(stdout);
        }
    }
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

int watch(int seconds, const std::vector<std::string>& names)
{
    if (atspi_init() < 0 || seconds <= 0)
        return 1;
    AtspiEventListener* listener =
        atspi_event_listener_new(announced, const_cast<std::vector<std::string>*>(&names), nullptr);
    bool listening = true;
    for (const char* type : {"object:state-changed:showing", "object:property-change:accessible-name"}) {
        GError* error = nullptr;
        listening = atspi_event_listener_register(listener, type, &error) && listening;
        g_clear_error(&error);
    }
    if (!listening)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    g_timeout_add_seconds(
        guint(seconds),
        [](gpointer) {
            atspi_event_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    atspi_event_main();
    g_object_unref(listener);
    return 0;
}

void printWholeTree(AtspiAccessible* app)
{
    printTree(app, 0);
}

int readQr(const QString& path)
{
    const QImage image = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull())
        return 1;
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return 1;
    std::printf("%s\n", result.text().c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc == 3 ? argv[1] : "";
    if (command == "tree")
        return forApplication(argv[2], printWholeTree);
    if (command == "unnamed")
        return forApplication(argv[2], printNameless);
    if (command == "qr")
        return readQr(QString::fromLocal8Bit(argv[2]));
    if (argc >= 4 && std::string(argv[1]) == "watch")
        return watch(std::atoi(argv[2]), std::vector<std::string>(argv + 3, argv + argc));
    std::fprintf(stderr, "usage: e2e_probe tree APP | e2e_probe unnamed APP | e2e_probe watch SECONDS "
                         "NAME... | e2e_probe qr PNG\n");
    return 2;
}
