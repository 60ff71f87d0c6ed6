// TCF_DetailGridXE: the entry operations, the save and the delete, read-only mode and the
// save question on close.
#include "detail_fixture.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace erp {
namespace {

using test::DetailFixture;
using test::ScriptedDialogs;
using test::TF_Editor;

// Each case starts from what DetailFixture sets up: the cities 9001 'Primeira' and 9002 'Segunda',
// the cursor on the first, all three rights 0 and lastCode at 9002, so the first new row gets the
// code 9003.
class DetailGridTest : public DetailFixture {};

// ---- NovoRegistro -------------------------------------------------------------------------

struct RightCase {
    const char* name;
    // Written to the user's NO_INSERT, an empty optional as NULL. The column holds a prohibition:
    // 1 forbids creating, 0 and NULL do not.
    std::optional<int> right;
    bool allowed;
};

// DetailFixture is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NovoRegistroRights : public DetailFixture, public ::testing::WithParamInterface<RightCase> {};

TEST_P(NovoRegistroRights, ShowsTheEditorOnANewRowOnlyWhenCreatingIsAllowed)
{
    // NovoRegistro reads the rights when it is called, so they must be in the user table before
    // that.
    rights(GetParam().right, 0, 0);
    if (GetParam().allowed) {
        modals.on(kEditorClass, [&](QDialog& w) {
            // The script runs while NovoRegistro is still showing the window: the row is already
            // being inserted when the user gets to type.
            EXPECT_EQ(table->state(), DataSetState::Insert);
            type(*asEditor(w).edtNome, QStringLiteral("Nova"));
            asEditor(w).B_Grava->click();
        });
    }
    editor->NovoRegistro(*table);
    EXPECT_EQ(modals.shownCount(kEditorClass), GetParam().allowed ? 1 : 0);
    // The flag is the negation of the permission, so a NULL right must end up as false here, just
    // like 0.
    EXPECT_EQ(editor->NO_Insert, !GetParam().allowed);
    EXPECT_EQ(table->state(), DataSetState::Browse);
    // names() sorts by code, so 'Nova' (9003) comes after 9001 and 9002.
    const QStringList expected = GetParam().allowed
                                     ? QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda"), QStringLiteral("Nova")}
                                     : QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")};
    EXPECT_EQ(names(), expected);
    // The database was checked above; the query's own rows must agree with it, and nothing may be
    // left waiting in the cached updates.
    EXPECT_EQ(table->recordCount(), expected.size());
    EXPECT_FALSE(table->updatesPending());
}

INSTANTIATE_TEST_SUITE_P(Rights, NovoRegistroRights,
                         ::testing::Values(RightCase{"Zero", 0, true}, RightCase{"Null", std::nullopt, true},
                                           RightCase{"One", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailGridTest, LeavingANewRowWithSairCancelsIt)
{
    modals.on(kEditorClass, [&](QDialog& w) {
        // The typed name makes this a changed row, so the case shows that Sair drops entries and
        // not merely an untouched row. No question is scripted, as only FormCloseTest assigns
        // OnClose.
        type(*asEditor(w).edtNome, QStringLiteral("Desistida"));
        asEditor(w).B_Sair->click();
    });
    editor->NovoRegistro(*table);
    EXPECT_EQ(table->state(), DataSetState::Browse);
    EXPECT_EQ(table->recordCount(), 2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
}

TEST_F(DetailGridTest, NovoGravaAndInsertsTheNextRowAndPreparesTheWindowAgain)
{
    modals.on(kEditorClass, [&](QDialog& w) {
        TF_Editor& e = asEditor(w);
        // Counted from inside the script, because the opening itself has already gone through
        // FormShow; only the run caused by B_Novo is to be measured.
        const int showsBefore = e.shows;
        type(*e.edtNome, QStringLiteral("Terceira"));
        e.B_Novo->click();
        EXPECT_EQ(table->state(), DataSetState::Insert);
        // onNewRecord raises lastCode before using it: 9002 becomes 9003 for 'Terceira' and 9004
        // for the row that B_Novo inserts after saving it.
        EXPECT_EQ(table->fieldByName(QStringLiteral("CODIGO_CIDADE")).asInteger(), 9004);
        EXPECT_EQ(e.shows, showsBefore + 1);
        // Cancels the second, still unnamed row; 'Terceira' was committed by B_Novo and stays.
        e.B_Sair->click();
    });
    editor->NovoRegistro(*table);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda"), QStringLiteral("Terceira")}));
    EXPECT_EQ(table->state(), DataSetState::Browse);
}

TEST_F(DetailGridTest, AnAbortInTheFieldsExitHandlerStopsTheSaveAndInsertsNothing)
{
    // Aborts only while the field holds 'Errado'. It reads the field and not the control's text,
    // so the check also relies on the typed text having reached the field by the time the handler
    // runs.
    editor->edtNome->onExit = [this] {
        if (editor->edtNome->field()->asString() == QStringLiteral("Errado"))
            abortAction();
    };
    modals.on(kEditorClass, [&](QDialog& w) {
        TF_Editor& e = asEditor(w);
        type(*e.edtNome, QStringLiteral("Errado"));
        e.B_Novo->click();
        EXPECT_EQ(table->state(), DataSetState::Insert);
        EXPECT_EQ(table->fieldByName(QStringLiteral("CODIGO_CIDADE")).asInteger(), 9003);  // no second row
        // hasFocus needs the window to be active, which a test run may not give it; focusWidget
        // names the control the window would give the focus to even then.
        EXPECT_TRUE(e.edtNome->hasFocus() || e.focusWidget() == e.edtNome);
        EXPECT_TRUE(static_cast<bool>(e.edtNome->onExit));  // the handler is back
        e.B_Sair->click();
    });
    editor->NovoRegistro(*table);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
    EXPECT_EQ(table->recordCount(), 2);
}

// ---- AlteraRegistro and read-only mode ---------------------------------------------------

TEST_F(DetailGridTest, AlteraRegistroSavesTheChangedRow)
{
    // AlteraRegistro edits the row under the cursor. Moving to 9002 makes the result tell the
    // current row from the first one.
    table->last();
    modals.on(kEditorClass, [&](QDialog& w) {
        EXPECT_EQ(table->state(), DataSetState::Edit);
        TF_Editor& e = asEditor(w);
        // type() only sends key presses and does not remove what is there, so the old name is
        // cleared first.
        e.edtNome->clear();
        type(*e.edtNome, QStringLiteral("Alterada"));
        e.B_Grava->click();
    });
    editor->AlteraRegistro(*table);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Alterada")}));
    EXPECT_EQ(table->state(), DataSetState::Browse);
}

TEST_F(DetailGridTest, WithoutTheRightToChangeOnlyClosingStaysEnabledAndNothingIsSaved)
{
    // Only changing is forbidden; creating stays allowed, which the second half of this case
    // depends on.
    rights(0, 1, 0);
    modals.on(kEditorClass, [&](QDialog& w) {
        TF_Editor& e = asEditor(w);
        EXPECT_FALSE(e.B_Novo->isEnabled());
        EXPECT_FALSE(e.B_Grava->isEnabled());
        EXPECT_FALSE(e.Novo1->isEnabled());
        EXPECT_FALSE(e.Grava1->isEnabled());
        EXPECT_FALSE(e.Adiciona1->isEnabled());
        EXPECT_TRUE(e.B_Sair->isEnabled());
        EXPECT_TRUE(e.Sair1->isEnabled());
        // Typing goes to the control although the window is read-only. The field is compared with
        // 'Primeira' after closing, so text that slipped through would show up.
        type(*e.edtNome, QStringLiteral("Tentativa"));
        e.B_Sair->click();
    });
    editor->AlteraRegistro(*table);
    EXPECT_EQ(table->state(), DataSetState::Browse);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
    EXPECT_EQ(table->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Primeira"));
    // The saved states outlive the read-only showing: they are still held after AlteraRegistro
    // returns, and the next NovoRegistro uses them up, bringing the count to 0.
    EXPECT_GT(editor->SavedObjectsCount, 1);

    // The next NovoRegistro gives every control its state back.
    modals.on(kEditorClass, [&](QDialog& w) {
        TF_Editor& e = asEditor(w);
        EXPECT_TRUE(e.B_Novo->isEnabled());
        EXPECT_TRUE(e.B_Grava->isEnabled());
        EXPECT_TRUE(e.Grava1->isEnabled());
        EXPECT_TRUE(e.Adiciona1->isEnabled());
        e.B_Sair->click();
    });
    // The right to change is still 1 here. The buttons come back enabled because a new row depends
    // on the right to create.
    editor->NovoRegistro(*table);
    EXPECT_EQ(editor->SavedObjectsCount, 0);
}

TEST_F(DetailGridTest, TwoReadOnlyShowingsInARowStillRestoreTheEnabledStates)
{
    // Saving the states a second time over the first used to keep the buttons disabled for good.
    rights(0, 1, 0);
    // The second showing begins with the buttons already disabled by the first. If it saved the
    // states again, 'disabled' would become the state to go back to.
    for (int i = 0; i < 2; ++i) {
        modals.on(kEditorClass, [&](QDialog& w) {
            EXPECT_FALSE(asEditor(w).B_Grava->isEnabled());
            asEditor(w).B_Sair->click();
        });
        editor->AlteraRegistro(*table);
    }
    modals.on(kEditorClass, [&](QDialog& w) {
        EXPECT_TRUE(asEditor(w).B_Grava->isEnabled());
        EXPECT_TRUE(asEditor(w).B_Novo->isEnabled());
        asEditor(w).B_Sair->click();
    });
    editor->NovoRegistro(*table);
}

TEST_F(DetailGridTest, ANullRightToChangeCountsAsAllowed)
{
    // The empty optional is stored as NULL, which the rights statement turns into 0 with NVL.
    rights(0, std::nullopt, 0);
    modals.on(kEditorClass, [&](QDialog& w) {
        EXPECT_TRUE(asEditor(w).B_Grava->isEnabled());
        asEditor(w).B_Sair->click();
    });
    editor->AlteraRegistro(*table);
    EXPECT_FALSE(editor->NO_Update);
    // Read-only mode was not entered, so no states were saved.
    EXPECT_EQ(editor->SavedObjectsCount, 0);
}

// ---- Grava ---------------------------------------------------------------------------------

TEST_F(DetailGridTest, AFailedSaveRollsBackAndKeepsTheUsersEntriesInEdit)
{
    // The name is required by the table: an emptied name makes the database refuse the save.
    ScriptedDialogs boxes;
    // A single answer, for the message about the refused save. The count of boxes checked at the
    // end shows that the second, successful save brings up none.
    boxes.expect(MsgResult::Ok);
    modals.on(kEditorClass, [&](QDialog& w) {
        TF_Editor& e = asEditor(w);
        // A second change next to the emptied name, set straight on the field: it has to survive
        // the rollback and be saved together with the corrected name.
        table->fieldByName(QStringLiteral("UF")).setAsString(QStringLiteral("RJ"));
        e.edtNome->setFocus();
        e.edtNome->clear();
        e.B_Grava->click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(table->state(), DataSetState::Edit);
        EXPECT_EQ(table->fieldByName(QStringLiteral("UF")).asString(), QStringLiteral("RJ"));
        // The failed save must not leave its transaction open, though the window stays and the row
        // is still in Edit for another attempt.
        EXPECT_FALSE(connection().inTransaction());
        // Once the name is there, the same entries are saved.
        type(*e.edtNome, QStringLiteral("Nova razão"));
        e.B_Grava->click();
    });
    editor->AlteraRegistro(*table);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Nova razão"), QStringLiteral("Segunda")}));
    EXPECT_EQ(committed(QStringLiteral("SELECT UF FROM TAURA_FIN.CIDADE WHERE CODIGO_CIDADE = 9001")),
              QStringList{QStringLiteral("RJ")});
}

TEST_F(DetailGridTest, ASaveJoinsTheOpenTransactionAndCommitsIt)
{
    // The caller's transaction already holds an insert when Grava is called, both on the same
    // connection.
    connection().startTransaction();
    exec(QStringLiteral("INSERT INTO TAURA_FIN.CIDADE (CODIGO_CIDADE, NOME, UF) VALUES (9009, 'Do chamador', 'RJ')"));
    table->edit();
    table->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Junto"));
    // NovoRegistro and AlteraRegistro are given their table, but Grava takes no argument and works
    // on MainTable, so a direct call needs it set first.
    editor->MainTable = table.get();
    editor->Grava();
    EXPECT_FALSE(connection().inTransaction());
    // names() reads on the administrator's connection, which sees committed rows only. Finding 'Do
    // chamador' there proves that Grava committed the caller's insert along with its own change.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Junto"), QStringLiteral("Segunda"), QStringLiteral("Do chamador")}));
}

// ---- ExcluiRegistro ------------------------------------------------------------------------

TEST_F(DetailGridTest, YesToTheQuestionDeletesTheRow)
{
    ScriptedDialogs boxes;
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"));
    // With true the user is asked and the scripted answer decides; the 0 in the last argument does
    // not stand in the way of the delete.
    editor->ExcluiRegistro(*table, true, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Segunda")});
    // The row must be gone from the query as well, with no cached delete pending and no
    // transaction left open.
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_FALSE(table->updatesPending());
    EXPECT_FALSE(connection().inTransaction());
}

TEST_F(DetailGridTest, NoToTheQuestionLeavesRowAndDatabaseUntouched)
{
    ScriptedDialogs boxes;
    boxes.expect(MsgResult::No, QStringLiteral("Deseja excluir registro?"));
    editor->ExcluiRegistro(*table, true, 0);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
    EXPECT_EQ(table->recordCount(), 2);
}

// One call without a question: right goes to NO_DELETE, retorno is handed over as the answer
// already given, and deletes tells whether the row must go.
struct DeleteCase {
    const char* name;
    std::optional<int> right;
    int retorno;
    bool deletes;
};

class ExcluiRegistroWithoutAsking : public DetailFixture, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ExcluiRegistroWithoutAsking, DeletesOnlyOnYesAndWithTheRight)
{
    rights(0, 0, GetParam().right);
    // With false no question is put, so retorno takes the place of the user's answer. The cursor
    // is on 'Primeira', the row at stake.
    editor->ExcluiRegistro(*table, false, GetParam().retorno);
    EXPECT_EQ(names().size(), GetParam().deletes ? 1 : 2);
    EXPECT_EQ(table->recordCount(), GetParam().deletes ? 1 : 2);
}

// The two refusals differ in one value each from RightZero: RightOne has the answer 6 but not the
// right, AnswerNo has the right but the answer 7. Either one alone must keep the row.
INSTANTIATE_TEST_SUITE_P(Cases, ExcluiRegistroWithoutAsking,
                         ::testing::Values(DeleteCase{"RightZero", 0, 6, true}, DeleteCase{"RightNull", std::nullopt, 6, true},
                                           DeleteCase{"RightOne", 1, 6, false}, DeleteCase{"AnswerNo", 0, 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailGridTest, AFailedDeleteBringsTheRowBackAndDropsTheOtherUnappliedChanges)
{
    // A delivery place in the first city: the database refuses to delete it.
    admin(QStringLiteral("INSERT INTO TAURA_MAT.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, CODIGO_CIDADE) "
                         "VALUES (9001, 'Depósito', 9001)"));
    // Leaves a posted change to the second row in the cache, not applied, and returns to the first
    // row, the one to delete. This shows what a failed delete does to changes that have nothing to
    // do with it.
    table->last();
    table->edit();
    table->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Pendente"));
    table->post();
    table->first();
    // The database error reaches the caller, unlike a save refused in the window, which ends in a
    // message box.
    EXPECT_THROW(editor->ExcluiRegistro(*table, false, 6), DatabaseError);
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_FALSE(table->updatesPending());
    EXPECT_EQ(table->recordCount(), 2);
    // Back on the row it could not delete: the cursor used to stay on the next one.
    EXPECT_EQ(table->recNo(), 1);
    EXPECT_EQ(table->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Primeira"));
    table->last();
    // 'Pendente' is gone from the query too: dropping the unapplied changes brought back the name
    // as it was read.
    EXPECT_EQ(table->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Segunda"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
}

// ---- ConsultaRegistro ----------------------------------------------------------------------

TEST_F(DetailGridTest, ConsultaRegistroShowsTheRowWithoutSavingAndGivesTheButtonsBack)
{
    // Disabled beforehand so that one control differs from the rest. Merely enabling everything
    // afterwards would pass for the other buttons but fail for this one.
    editor->Novo1->setEnabled(false);
    modals.on(kEditorClass, [&](QDialog& w) {
        TF_Editor& e = asEditor(w);
        // The row is only looked at, so it stays in Browse, where AlteraRegistro would have put it
        // in Edit.
        EXPECT_EQ(table->state(), DataSetState::Browse);
        EXPECT_FALSE(e.B_Grava->isEnabled());
        EXPECT_FALSE(e.B_Novo->isEnabled());
        EXPECT_FALSE(e.Grava1->isEnabled());
        EXPECT_TRUE(e.B_Sair->isEnabled());
        e.B_Sair->click();
    });
    editor->ConsultaRegistro(*table);
    // The states are back as soon as ConsultaRegistro returns, whereas after a read-only
    // AlteraRegistro they wait for the next NovoRegistro.
    EXPECT_TRUE(editor->B_Grava->isEnabled());
    EXPECT_TRUE(editor->B_Novo->isEnabled());
    EXPECT_TRUE(editor->Grava1->isEnabled());
    EXPECT_FALSE(editor->Novo1->isEnabled());
}

// ---- FormClose ------------------------------------------------------------------------------

class FormCloseTest : public DetailFixture {
protected:
    void SetUp() override
    {
        DetailFixture::SetUp();
        // Set after the base's SetUp, which creates the editor. Closing the window now goes
        // through FormClose, which can ask its question and, through Action, keep the window open.
        editor->OnClose = [this](QObject* Sender, TCloseAction& Action) { editor->FormClose(Sender, Action); };
    }
};

TEST_F(FormCloseTest, YesSavesAndCloses)
{
    ScriptedDialogs boxes;
    boxes.expect(MsgResult::Yes, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    modals.on(kEditorClass, [&](QDialog& w) {
        type(*asEditor(w).edtNome, QStringLiteral("Salva ao fechar"));
        w.close();
    });
    editor->NovoRegistro(*table);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNoCancel);
    // The new row has the code 9003, the highest, so its name comes last.
    EXPECT_EQ(names().last(), QStringLiteral("Salva ao fechar"));
}

TEST_F(FormCloseTest, NoDiscardsTheChangesAndCloses)
{
    ScriptedDialogs boxes;
    boxes.expect(MsgResult::No, QStringLiteral("Dados alterados"));
    modals.on(kEditorClass, [&](QDialog& w) {
        asEditor(w).edtNome->clear();
        type(*asEditor(w).edtNome, QStringLiteral("Descartada"));
        w.close();
    });
    editor->AlteraRegistro(*table);
    // The query's field is checked as well as the database: No must undo the edit in the cached
    // row, not just skip the save.
    EXPECT_EQ(table->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Primeira"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
}

TEST_F(FormCloseTest, CancelKeepsTheWindowOpen)
{
    ScriptedDialogs boxes;
    // One answer for each of the two closings, in that order: Cancel leaves the window up with the
    // row still in Insert, then No lets it go, so that the modal showing can end.
    boxes.expect(MsgResult::Cancel, QStringLiteral("Dados alterados"));
    boxes.expect(MsgResult::No, QStringLiteral("Dados alterados"));
    modals.on(kEditorClass, [&](QDialog& w) {
        type(*asEditor(w).edtNome, QStringLiteral("Ainda aberta"));
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(table->state(), DataSetState::Insert);
        w.close();
    });
    editor->NovoRegistro(*table);
    // The No of the second closing cancelled the new row, leaving the two of the fixture.
    EXPECT_EQ(table->recordCount(), 2);
}

TEST_F(FormCloseTest, AnUnchangedRowClosesWithoutAsking)
{
    // No answer is scripted, as no question is due: AlteraRegistro puts the row in Edit, but being
    // in Edit without a change is not a reason to ask.
    ScriptedDialogs boxes;
    modals.on(kEditorClass, [&](QDialog& w) { w.close(); });
    editor->AlteraRegistro(*table);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(table->state(), DataSetState::Browse);
}

TEST_F(FormCloseTest, WithoutTheRightToChangeItClosesWithoutAsking)
{
    rights(0, 1, 0);
    ScriptedDialogs boxes;
    modals.on(kEditorClass, [&](QDialog& w) {
        // Unlike the unchanged row above, something is typed here. The window still closes without
        // a question, and the text does not reach the database.
        type(*asEditor(w).edtNome, QStringLiteral("Ignorada"));
        w.close();
    });
    editor->AlteraRegistro(*table);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
}

// ---- The window -----------------------------------------------------------------------------

TEST_F(DetailGridTest, WindowAndControlsCarryTheirNamesCaptionsAndShortCuts)
{
    // The base class itself and not TF_Editor, which sets an object name and a title of its own.
    TCF_DetailGridXE base;
    EXPECT_EQ(base.windowTitle(), QStringLiteral("CF_DetailGridXE"));
    EXPECT_EQ(base.size(), QSize(624, 379));
    struct Expected {
        const char* name;
        const char* caption;
        const char* hint;
    };
    for (const Expected& e : {Expected{"B_Novo", "&Novo", "Gravar e inserir um registro"},
                              Expected{"B_Grava", "&Grava", "Gravar e fechar a tela"},
                              Expected{"B_Sair", "&Sair", "Fechar a janela"}}) {
        auto* button = base.findChild<QToolButton*>(QString::fromUtf8(e.name));
        // Stops the case here, since the next lines use the button; the name in the message tells
        // which one was not found.
        ASSERT_NE(button, nullptr) << e.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(e.hint));
    }
    EXPECT_EQ(base.Grava1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(base.Sair1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(base.Modifica1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    EXPECT_EQ(base.Adiciona1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // Found by its object name among the children, and it must be the very object the member
    // points to.
    EXPECT_EQ(base.findChild<QMenu*>(QStringLiteral("Child_PopupMenu")), base.Child_PopupMenu);
}

TEST_F(DetailGridTest, ReadsTheRightsWithTheErpPackageStatement)
{
    // With creating forbidden, NovoRegistro goes no further than reading the rights, so its
    // statement is the only one to be recorded.
    rights(1, 0, 0);
    // Drops what was recorded while the fixture was being set up, such as the opening of the
    // query.
    recorder.clear();
    editor->NovoRegistro(*table);
    ASSERT_EQ(recorder.statements().size(), 1u);
    // The text is compared as a whole. Its NVL calls are what makes a NULL right count as 0, and
    // so as allowed, in the cases above.
    EXPECT_EQ(recorder.statements()[0].sql,
              QStringLiteral("SELECT NVL(taura.pkg_taura.get_NO_INSERT,0) NO_INSERT, "
                             "NVL(taura.pkg_taura.get_NO_UPDATE,0) NO_UPDATE, "
                             "NVL(taura.pkg_taura.get_NO_DELETE,0) NO_DELETE from DUAL"));
    EXPECT_EQ(modals.shownCount(kEditorClass), 0);
}

}  // namespace
}  // namespace erp
