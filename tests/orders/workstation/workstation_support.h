#pragma once
// What a workstation process of the tests has: it speaks to the test by lines on its output,
// answers every question as a buyer who says Yes, and runs a script on each window it is shown.

#include "platform/widgets/dialog_service.h"
#include "platform/widgets/modal_service.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <utility>

namespace erp::test::workstation {

inline void diz(const QString& linha)
{
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

// The buyer answers Yes to every question and reads every box aloud.
class Caixas final : public erp::DialogService {
public:
    erp::MsgResult show(const erp::MessageRequest& r) override
    {
        QString texto = r.text;
        diz(QStringLiteral("caixa: ") + texto.replace(u'\n', QStringLiteral(" | ")));
        return r.buttons == erp::MsgButtons::YesNo ? erp::MsgResult::Yes : erp::MsgResult::Ok;
    }

private:
    erp::ScopedDialogService scope_{*this};
};

// Runs the script of the window's class while it is shown; a window without a script closes at
// once. Scripts may be set or changed while windows are open.
class Janelas final : public erp::ModalService {
public:
    using Script = std::function<void(QDialog&)>;
    Janelas() = default;
    Janelas(const QString& classe, Script script) { on(classe, std::move(script)); }
    void on(const QString& classe, Script script) { scripts_[classe] = std::move(script); }

    int showModal(QDialog& w) override
    {
        const QString classe = QString::fromLatin1(w.metaObject()->className());
        w.setResult(QDialog::Rejected);
        w.show();
        QApplication::processEvents();
        const auto script = scripts_.find(classe);
        if (script != scripts_.end() && script->second)
            script->second(w);
        else
            diz(QStringLiteral("janela: ") + classe);
        QApplication::processEvents();
        if (w.isVisible())
            w.close();
        return w.result();
    }

private:
    std::map<QString, Script> scripts_;
    erp::ScopedModalService scope_{*this};
};

// The process's main: the application, its arguments (at least minimo of them, the program
// included, or the usage goes to stderr) and the work; an error ends it with its text.
inline int executa(int argc, char** argv, int minimo, const char* uso, int (*trabalho)(const QStringList&))
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < minimo) {
        std::fprintf(stderr, "usage: %s\n", uso);
        return 2;
    }
    try {
        return trabalho(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace erp::test::workstation
