/*
 * Makes controls from "Server.Class" names at run time. Create checks the name and, when the class
 * has no factory and its server is not yet loaded, calls LoadServer. LoadServer finds libServer.so
 * in SearchFolders, loads it and calls its registration entry, which fills factories_ through
 * Register. Create then calls the class's factory. Instance holds the one registry with its
 * factories, loaded servers and added folders, and each refusal comes back as a message in
 * Created::error with the widget left null.
 */
#include "widgets/components/ComponentRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

namespace components {

namespace {

// Only plain names: a class name never reaches outside the searched folders.
bool IsPlainName(const QString& name) {
    // Anchored at both ends, so "Gauge" passes but any name holding a dot, slash or space fails.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    return plain.match(name).hasMatch();
}

QString Unavailable(const QString& className, const QString& why) {
    return QStringLiteral("The component %1 is not available: %2").arg(className, why);
}

}  // namespace

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call; the private constructor keeps this the only registry.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(const QString& className, Factory factory) {
    // A null factory is ignored, and registering a name again replaces its factory.
    if (factory != nullptr) {
        factories_[className] = factory;
    }
}

bool ComponentRegistry::IsRegistered(const QString& className) const {
    return factories_.count(className) != 0;
}

void ComponentRegistry::AddSearchFolder(const QString& folder) {
    // Repeats are dropped, so each folder keeps the place of its first addition.
    if (!extraFolders_.contains(folder)) {
        extraFolders_.append(folder);
    }
}

QStringList ComponentRegistry::SearchFolders() const {
    QStringList folders = extraFolders_;
    const QString program = QCoreApplication::applicationDirPath();
    if (!program.isEmpty()) {
        folders.append(program);
        // cleanPath folds the "..", so a program in /opt/app/bin gives a subfolder of /opt/app/lib
        // here and then /opt/app/lib itself.
        folders.append(QDir::cleanPath(program + QStringLiteral("/../lib/glowsmith")));
        folders.append(QDir::cleanPath(program + QStringLiteral("/../lib")));
    }
    return folders;
}

QString ComponentRegistry::LoadServer(const QString& className, const QString& server) {
    const QString file = QStringLiteral("lib") + server + QStringLiteral(".so");
    const QStringList folders = SearchFolders();
    QString path;
    // The first folder that holds the file wins.
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(file));
        if (candidate.isFile()) {
            path = candidate.absoluteFilePath();
            break;
        }
    }
    if (path.isEmpty()) {
        return Unavailable(className, QStringLiteral("%1 was not found in %2.")
                                          .arg(file, folders.join(QStringLiteral(", "))));
    }
    // Loaded for good: the instances it makes run its code until the program ends.
    QLibrary library(path);
    if (!library.load()) {
        return Unavailable(
            className,
            QStringLiteral("%1 could not be loaded (%2).").arg(path, library.errorString()));
    }
    const auto entry = reinterpret_cast<RegisterFunction>(library.resolve(kRegisterEntry));
    if (entry == nullptr) {
        return Unavailable(className, QStringLiteral("%1 is no component library.").arg(path));
    }
    // The entry registers the server's classes on this registry. The server is recorded only after
    // a full load, so a failed load is tried again on the next Create.
    entry(*this);
    loadedServers_.insert(server);
    return {};
}

ComponentRegistry::Created ComponentRegistry::Create(const QString& className, QWidget* parent) {
    Created created;
    // For "Gauge.Dial" dot is 5 and server is "Gauge". With no dot, dot is -1 and left(-1) gives
    // the whole name, which the check below rejects; only the first dot splits.
    const qsizetype dot = className.indexOf(QLatin1Char('.'));
    const QString server = className.left(dot);
    if (dot <= 0 || dot == className.size() - 1 || !IsPlainName(server)) {
        created.error =
            QStringLiteral("\"%1\" is no component class name (Server.Class).").arg(className);
        return created;
    }
    // A class already registered, by a linked library or another server, needs no load.
    if (!IsRegistered(className) && loadedServers_.count(server) == 0) {
        created.error = LoadServer(className, server);
        if (!created.error.isEmpty()) {
            return created;
        }
    }
    const auto found = factories_.find(className);
    if (found == factories_.end()) {
        created.error =
            Unavailable(className, QStringLiteral("lib%1.so does not provide it.").arg(server));
        return created;
    }
    created.widget = found->second(parent);
    return created;
}

}  // namespace components
