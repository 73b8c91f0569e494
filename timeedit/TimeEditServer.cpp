// The library's registration entry: the one class it serves.
#include <QtGlobal>

#include "timeedit/TimeEdit.h"
#include "widgets/components/ComponentRegistry.h"

extern "C" Q_DECL_EXPORT void GsRegisterComponents(components::ComponentRegistry& registry) {
    registry.Register(QStringLiteral("TimeEditGS.TimeEdit"),
                      [](QWidget* parent) -> QWidget* { return new timeedit::TimeEdit(parent); });
}
