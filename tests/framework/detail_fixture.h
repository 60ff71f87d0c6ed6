#pragma once
// An editor over a caller's query, as the module's editors are used: the caller (here the
// fixture) owns a cached-updates query over ORDEM and a data source; the editor's controls are
// bound to that data source. The user's rights come from the table USUARIO of the test's
// database (one row; NULL, 0 or 1 per right).

#include "framework/detail_grid.h"
#include "framework/user_rights.h"
#include "framework_fixture.h"
#include "platform/data/data_source.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_memo.h"

#include <QApplication>
#include <QVBoxLayout>
#include <optional>

namespace erp::test {

// The test's editor window: a name edit, a memo and a grid, like the module's editors.
class TF_Editor : public TCF_DetailGridXE {
public:
    explicit TF_Editor(DataSource& source)
    {
        setObjectName(QStringLiteral("F_Editor"));
        setWindowTitle(QStringLiteral("Editor de Teste"));
        auto* layout = new QVBoxLayout(ClientArea);
        edtNome = new DataEdit(ClientArea);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        edtNome->bind(&source, QStringLiteral("NOME"));
        edtObservacao = new DataMemo(ClientArea);
        edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
        edtObservacao->bind(&source, QStringLiteral("OBSERVACAO"));
        grdItens = new DataGrid(ClientArea);
        grdItens->setObjectName(QStringLiteral("grdItens"));
        grdItens->setDataSource(&source);
        layout->addWidget(edtNome);
        layout->addWidget(edtObservacao);
        layout->addWidget(grdItens);
        FirstTabField = edtNome;
    }

    void FormShow(QObject* Sender) override
    {
        TCF_DetailGridXE::FormShow(Sender);
        ++shows;
    }

    DataEdit* edtNome;
    DataMemo* edtObservacao;
    DataGrid* grdItens;
    int shows = 0;
};

class DetailFixture : public FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE ORDEM (ANO NUMBER(4) NOT NULL, NUMERO NUMBER(8) NOT NULL, "
                            "NOME VARCHAR2(40), OBSERVACAO VARCHAR2(200), PRIMARY KEY (ANO, NUMERO))"));
        exec(QStringLiteral("CREATE TABLE USUARIO (NO_INSERT NUMBER(1), NO_UPDATE NUMBER(1), NO_DELETE NUMBER(1))"));
        exec(QStringLiteral("INSERT INTO USUARIO VALUES (0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO ORDEM VALUES (2025, 1, 'Primeira', NULL)"));
        exec(QStringLiteral("INSERT INTO ORDEM VALUES (2025, 2, 'Segunda', NULL)"));

        table = std::make_unique<Query>(&connection());
        table->setObjectName(QStringLiteral("MainTable"));
        table->setSql(QStringLiteral("SELECT ANO, NUMERO, NOME, OBSERVACAO FROM ORDEM ORDER BY NUMERO"));
        table->setUpdateTable(QStringLiteral("ORDEM"));
        table->setCachedUpdates(true);
        table->afterOpen = [](Query& q) {
            TCF_Global_FormXE::SetFlagKey(q, {QStringLiteral("ANO"), QStringLiteral("NUMERO")});
        };
        // The caller's new-record defaults: the next number.
        table->onNewRecord = [this](Query& q) {
            q.fieldByName(QStringLiteral("ANO")).setAsInteger(2025);
            q.fieldByName(QStringLiteral("NUMERO")).setAsInteger(++lastNumber);
        };
        table->open();
        source = std::make_unique<DataSource>(table.get());
        editor = std::make_unique<TF_Editor>(*source);
    }

    void TearDown() override
    {
        editor.reset();
        source.reset();
        table.reset();
        FrameworkFixture::TearDown();
    }

    void rights(std::optional<int> noInsert, std::optional<int> noUpdate, std::optional<int> noDelete)
    {
        auto sqlValue = [](std::optional<int> v) { return v ? QString::number(*v) : QStringLiteral("NULL"); };
        exec(QStringLiteral("UPDATE USUARIO SET NO_INSERT = %1, NO_UPDATE = %2, NO_DELETE = %3")
                 .arg(sqlValue(noInsert), sqlValue(noUpdate), sqlValue(noDelete)));
    }

    QStringList names() { return column(QStringLiteral("SELECT NOME FROM ORDEM ORDER BY NUMERO")); }

    // Types text into a control that has the focus, as the user would.
    static void type(QWidget& control, const QString& text)
    {
        control.setFocus();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&control, &press);
        }
    }

    static TF_Editor& asEditor(QDialog& window) { return static_cast<TF_Editor&>(window); }

    // A plain database has no ERP package: the rights come from USUARIO.
    ScopedUserRightsSql rightsSql{QStringLiteral("SELECT NO_INSERT, NO_UPDATE, NO_DELETE FROM USUARIO")};
    ScriptedModals modals;
    std::unique_ptr<Query> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<TF_Editor> editor;
    int lastNumber = 2;

    static inline const QString kEditorClass = QStringLiteral("TCF_DetailGridXE");
};

}  // namespace erp::test
