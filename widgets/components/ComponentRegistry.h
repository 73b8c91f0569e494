#pragma once
// Controls made by class name at run time, from libraries the program does not link: a class
// name is "Server.Class"; the server is the library libServer.so, looked for beside the
// program and in the library folder of an installation. Loading a server calls its
// registration entry, which registers a factory for each class it holds. Host and servers
// share this one registry, so this library is shared by both.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <set>

namespace components {

// Makes a new instance, owned by `parent` (a null parent gives it to the caller).
using Factory = QWidget* (*)(QWidget* parent);

class ComponentRegistry;

// The registration entry every server library exports under kRegisterEntry.
using RegisterFunction = void (*)(ComponentRegistry& registry);
inline constexpr char kRegisterEntry[] = "GsRegisterComponents";

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    void Register(const QString& className, Factory factory);
    bool IsRegistered(const QString& className) const;

    // Folders searched for server libraries before the program's own folder and the library
    // folder beside it.
    void AddSearchFolder(const QString& folder);
    QStringList SearchFolders() const;

    struct Created {
        QWidget* widget = nullptr;
        // Why nothing was made, as a message for the user.
        QString error;
    };
    // Loads the class's server when needed and makes an instance.
    Created Create(const QString& className, QWidget* parent);

private:
    ComponentRegistry() = default;
    // The server's library loaded and registered, or the reason it is not.
    QString LoadServer(const QString& className, const QString& server);

    std::map<QString, Factory> factories_;
    std::set<QString> loadedServers_;
    QStringList extraFolders_;
};

}  // namespace components
