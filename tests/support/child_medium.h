#pragma once
// Disks a test cannot make otherwise: a folder that really fills up, or one on a read-only
// mount (chmod stops no one running as root). Each is mounted in a child process's own
// mount namespace, so nothing outside the child sees it and it ends with the child.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tallimor::test {

// Enters a mount namespace of this process's own; without root, inside a user namespace
// where this user keeps its id (and so its files).
inline bool mountNamespaceOfOurOwn()
{
    if (geteuid() == 0)
        return unshare(CLONE_NEWNS) == 0;
    const uid_t user = geteuid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    QFile map(QStringLiteral("/proc/self/uid_map"));
    return map.open(QIODevice::WriteOnly) && map.write(QByteArray::number(user) + ' ' + QByteArray::number(user) + " 1\n") > 0;
}

struct Medium {
    enum class Kind { Small, ReadOnly } kind;
    int kilobytes = 0; // for Small: the tmpfs's size
};

inline Medium smallDisk(int kilobytes) { return {Medium::Kind::Small, kilobytes}; }
inline Medium readOnlyDisk() { return {Medium::Kind::ReadOnly, 0}; }

// Runs `act` in a child process where `folder` is `medium` (a small tmpfs hides what the
// folder held; a read-only mount keeps it) and answers what `act` answered, or why the
// medium could not be made ("no mount namespace", "no mount"), which no test expects.
inline QString inChildOn(const QString& folder, const Medium& medium, const std::function<QString()>& act)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        QByteArray said;
        const QByteArray where = QFile::encodeName(folder);
        const QByteArray options = QByteArrayLiteral("size=") + QByteArray::number(medium.kilobytes) + 'k';
        const auto mountIt = [&] {
            if (medium.kind == Medium::Kind::Small)
                return mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) == 0;
            return mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) == 0
                   && mount(nullptr, where.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        };
        if (!mountNamespaceOfOurOwn())
            said = "no mount namespace";
        else if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mountIt())
            said = "no mount";
        else {
            try {
                said = act().toUtf8();
            } catch (const std::exception& failed) {
                said = QByteArrayLiteral("threw: ") + failed.what();
            }
        }
        const bool written = write(pipeEnds[1], said.constData(), size_t(said.size())) == said.size();
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return QString::fromUtf8(said);
}

} // namespace tallimor::test
