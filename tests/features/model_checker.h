#pragma once
// Qt's model tester on a model for as long as the checker lives: every change the model
// announces is checked against the rules views rely on (counts, indexes, begin and end calls in
// pairs), and a rule broken fails the running test (header-only: the folder builds *_test.cpp
// files only).
#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace tallimor::test {

class ModelChecker {
public:
    explicit ModelChecker(QAbstractItemModel* model)
    {
        s_previous = qInstallMessageHandler(&ModelChecker::report);
        m_tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    ~ModelChecker()
    {
        m_tester.reset();
        qInstallMessageHandler(s_previous);
    }

    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

private:
    static void report(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && context.category
            && std::strcmp(context.category, "qt.modeltest") == 0) {
            ADD_FAILURE() << message.toStdString();
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    inline static QtMessageHandler s_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace tallimor::test
