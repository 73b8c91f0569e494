#pragma once
// What a host calls on a time control it made by class name: the control's methods reached by
// name, so the host needs neither its header nor its library. Connect to its Change(int, int)
// with QObject::connect(edit, timeedit::ChangeSignal(), receiver, SLOT(...)).

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QWidget>

namespace timeedit {

inline constexpr char kClassName[] = "TimeEditGS.TimeEdit";
inline constexpr int kDefaultMaximum = 1799999;

inline const char* ChangeSignal() {
    return SIGNAL(Change(int, int));
}

inline void SetVal(QObject* edit, int packs, int minP = 0, int maxP = kDefaultMaximum) {
    QMetaObject::invokeMethod(edit, "SetVal", Q_ARG(int, packs), Q_ARG(int, minP),
                              Q_ARG(int, maxP));
}

inline int CallForInt(QObject* edit, const char* method) {
    int result = 0;
    QMetaObject::invokeMethod(edit, method, Q_RETURN_ARG(int, result));
    return result;
}

inline int GetVal(QObject* edit) {
    return CallForInt(edit, "GetVal");
}
inline int MinVal(QObject* edit) {
    return CallForInt(edit, "MinVal");
}
inline int MaxVal(QObject* edit) {
    return CallForInt(edit, "MaxVal");
}

inline QString PackString(QObject* edit, double packs) {
    QString result;
    QMetaObject::invokeMethod(edit, "PackString", Q_RETURN_ARG(QString, result),
                              Q_ARG(double, packs));
    return result;
}

}  // namespace timeedit
