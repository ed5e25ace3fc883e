#pragma once
// Windows the program keeps one of (the table-notes window, the standard documents): the
// first caller creates it and every later caller gets the same one, until the program
// ends. The window is a child of the program's top window (the main window: the top of
// the caller's parents) and is found again by its class and object name, so no
// program-wide variable holds it. GUI thread only.
#include <QWidget>
#include <stdexcept>

template <class Window, class Create>
Window& programWideWindow(QWidget* caller, const QString& objectName, Create create)
{
    if (!caller)
        throw std::logic_error("programWideWindow needs the calling window");
    QWidget* top = caller;
    while (top->parentWidget())
        top = top->parentWidget();
    for (Window* found : top->findChildren<Window*>(objectName, Qt::FindDirectChildrenOnly))
        return *found;
    Window* window = create(top);
    window->setObjectName(objectName);
    return *window;
}
