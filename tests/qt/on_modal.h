#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

namespace tav::qt {

// From inside the next modal loop: waits for a modal widget of type T (every 10 ms, `tries`
// times), then acts on it.
template <class T>
void onModal(QObject* context, std::function<void(T*)> act, int tries = 200) {
    QTimer::singleShot(10, context, [context, act, tries] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w == nullptr) {
            if (tries > 0) onModal<T>(context, act, tries - 1);
            return;
        }
        act(w);
    });
}

}  // namespace tav::qt
