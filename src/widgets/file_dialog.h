#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace tallimor {

// What a file dialog asks for.
struct FileDialogSpec {
    enum class Purpose { Open, Save };
    Purpose purpose = Purpose::Open;
    QString title;
    QString nameFilter;    // "CSV files (*.csv);;All files (*)"
    QString objectName;    // for tests to find it
    QString defaultSuffix; // added to a name saved without one
};

// A window-modal file dialog over the window of `parent`, starting at `start` (a folder, or
// the proposed file when saving). `answer` gets the path chosen, on the UI thread, and is
// not called when the owner cancels or `parent` is gone.
void openFileDialog(QWidget* parent, const FileDialogSpec& spec, const QString& start,
                    std::function<void(const QString&)> answer);

} // namespace tallimor
