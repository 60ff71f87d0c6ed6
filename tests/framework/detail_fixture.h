#pragma once
// An editor over a caller's query, as the module's editors are used: the caller (here the
// fixture) owns a cached-updates query over the ERP's cities and a data source; the editor's
// controls are bound to that data source. The user's rights come from the ERP's package.

#include "framework/detail_grid.h"
#include "framework_fixture.h"
#include "platform/data/data_source.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_memo.h"

#include <QApplication>
#include <QVBoxLayout>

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
        edtObservacao->bind(&source, QStringLiteral("UF"));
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
        admin(QStringLiteral("INSERT INTO TAURA_FIN.CIDADE (CODIGO_CIDADE, NOME, UF) VALUES (9001, 'Primeira', 'SP')"));
        admin(QStringLiteral("INSERT INTO TAURA_FIN.CIDADE (CODIGO_CIDADE, NOME, UF) VALUES (9002, 'Segunda', 'SP')"));
        rights(0, 0, 0);

        table = std::make_unique<Query>(&connection());
        table->setObjectName(QStringLiteral("MainTable"));
        table->setSql(QStringLiteral("SELECT CODIGO_CIDADE, NOME, UF FROM TAURA_FIN.CIDADE "
                                     "WHERE CODIGO_CIDADE > 9000 ORDER BY CODIGO_CIDADE"));
        table->setUpdateTable(QStringLiteral("TAURA_FIN.CIDADE"));
        table->setCachedUpdates(true);
        table->afterOpen = [](Query& q) { TCF_Global_FormXE::SetFlagKey(q, {QStringLiteral("CODIGO_CIDADE")}); };
        // The caller's new-record defaults: the next code and the state.
        table->onNewRecord = [this](Query& q) {
            q.fieldByName(QStringLiteral("CODIGO_CIDADE")).setAsInteger(++lastCode);
            q.fieldByName(QStringLiteral("UF")).setAsString(QStringLiteral("SP"));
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
    }

    // The names as the database holds them (committed), by code.
    QStringList names()
    {
        return committed(QStringLiteral("SELECT NOME FROM TAURA_FIN.CIDADE WHERE CODIGO_CIDADE > 9000 ORDER BY CODIGO_CIDADE"));
    }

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

    ScriptedModals modals;
    std::unique_ptr<Query> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<TF_Editor> editor;
    int lastCode = 9002;

    static inline const QString kEditorClass = QStringLiteral("TCF_DetailGridXE");
};

}  // namespace erp::test
