/*
 * Adds a right-click menu of recent files to a button. The path list is fetched afresh each time
 * the menu opens, then cleaned and shown. The chosen entry goes to the same open callback the
 * button itself uses.
 */
#include "author/app/RecentFiles.h"

#include <QFileInfo>
#include <QWidget>
#include <utility>

#include "widgets/skin/ctlMenus.h"
#include "widgets/skin/frmMenus.h"

namespace author {

void OfferRecentFiles(QWidget* opener, std::function<QStringList()> paths,
                      std::function<void(const QString&)> open) {
    // CustomContextMenu makes Qt emit customContextMenuRequested instead of showing its own menu.
    opener->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        opener, &QWidget::customContextMenuRequested, opener,
        [opener, paths = std::move(paths), open = std::move(open)](QPoint at) {
            QStringList offered;
            // paths() is called on each request, so the menu follows settings that changed since
            // the last one.
            for (const QString& path : paths()) {
                // Empty entries, names that are no longer files and repeats are dropped, keeping
                // first occurrences in order.
                if (!path.isEmpty() && QFileInfo(path).isFile() && !offered.contains(path)) {
                    offered << path;
                }
            }
            widgets::ctlMenus menu;
            widgets::UsePopupLook(menu);
            for (const QString& path : offered) {
                menu.AddItem(path);
            }
            if (offered.isEmpty()) {
                // A disabled placeholder, so the menu is never empty. Its index lies above
                // offered.size(), so it can never open anything.
                menu.AddItem(QStringLiteral("No recent file"), {}, false);
            }
            menu.AddItem(QStringLiteral("-"));
            menu.AddItem(QStringLiteral("Cancel"));
            const std::optional<widgets::MenuChoice> chosen =
                menu.ShowMenu(opener->mapToGlobal(at));
            // Item indexes count from 1 and line up with offered. The separator, Cancel and the
            // placeholder all fall outside 1..offered.size() and are ignored.
            if (chosen && chosen->index >= 1 && chosen->index <= offered.size()) {
                open(offered[chosen->index - 1]);
            }
        });
}

}  // namespace author
