#pragma once
#include <QWidget>

class QPushButton;

namespace tallimor {

class AuthController;
class CircularProgress;

// Route "/offline": the session could not be confirmed because the account service is out
// of reach. "Try again" restores the session anew (the router then moves on by itself);
// "Sign out" ends the session here, also while offline.
class OfflineScreen : public QWidget {
    Q_OBJECT
public:
    explicit OfflineScreen(AuthController& controller, QWidget* parent = nullptr);

    bool isChecking() const { return m_checking; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _tryAgain();
    void _signOut();
    void _setChecking(bool checking);
    void _restyleTryAgain();
    void _placeProgress();

    AuthController& m_controller;
    QPushButton* m_tryAgain;
    QPushButton* m_signOut;
    CircularProgress* m_progress; // drawn where the button's icon is while checking
    bool m_checking = false;
};

} // namespace tallimor
