#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace tallimor {

// One window per shop. The first start on a shop holds a lock file beside the shop's file for
// the whole run and listens on a local socket named after the shop file's canonical path; a
// later start on the same shop finds the lock held, asks that run over the socket to bring
// its window forward, and goes no further, so two processes never work on one shop file.
// QLockFile takes over the lock of a run that died (its process is gone). Another documents
// folder is another shop: the demo shop starts beside the real one.
class ShopInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Ours,       // this run has the shop: start-up goes on and opens it
        Raised,     // another run has it and brought its window forward
        Unanswered, // another run has it and did not answer in time
    };

    // How long a later start waits for the running window's answer: the first run may still
    // be opening its file, and its event loop answers only after that.
    static constexpr int kAnswerWithinMs = 10000;

    // For the shop file at `shopFile`, which need not exist yet (its folder must).
    explicit ShopInstance(const QString& shopFile, QObject* parent = nullptr);
    ~ShopInstance() override;

    // For the shop that start-up opens. When its folder cannot be had, nothing is locked and
    // claim() answers Ours: start-up then says what is wrong with the folder.
    static std::unique_ptr<ShopInstance> forStartupShop();

    // Takes the shop for this run or, when another run has it, asks that run to bring its
    // window forward and waits for the answer (at most kAnswerWithinMs). Called before the
    // event loop runs; never opens or touches the shop file itself.
    Claim claim();

    // The window that a later start brings forward; it may change (start-up run again).
    void setWindow(QWidget* window);

    // The exit code of a start that did not get the shop; an unanswered one says so first.
    static int leave(Claim claim);

    // The local socket's name for `shopFile`: the same shop by whatever path, the same name.
    static QString serverName(const QString& shopFile);
    // This shop's name among the program's own files (the socket's name).
    QString key() const { return serverName(m_shopFile); }

Q_SIGNALS:
    // A later start asked, and the window was brought forward.
    void broughtForward();

private:
    bool listen();
    void answer();
    void bringForward();

    QString m_shopFile;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
};

} // namespace tallimor
