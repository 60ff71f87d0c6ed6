#include "widgets_fixture.h"

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/widgets/context_menu.h"
#include "platform/widgets/data_check_box.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/data_radio_group.h"
#include "platform/widgets/key_preview.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

namespace erp::test {
namespace {

const TDateTime kEmissao = TDateTime::fromParts(2024, 3, 1);

class ControlsTest : public WidgetsFixture {
protected:
    void SetUp() override
    {
        WidgetsFixture::SetUp();
        exec("CREATE TABLE PEDIDO (ID NUMBER(8), NOME VARCHAR2(10), VALOR NUMBER(12,2), EMISSAO DATE, "
             "OBS CLOB, ATIVO VARCHAR2(1), TIPO VARCHAR2(1), COD_MOEDA NUMBER(4))");
        exec(QStringLiteral("INSERT INTO PEDIDO VALUES (1, 'primeiro', 1234.5, %1, 'linha', 'S', 'A', 2)")
                 .arg(kEmissao.days));
        exec("INSERT INTO PEDIDO VALUES (2, 'segundo', 10, NULL, NULL, 'X', 'Z', 9)");
        q = openQuery("SELECT ID, NOME, VALOR, EMISSAO, OBS, ATIVO, TIPO, COD_MOEDA FROM PEDIDO ORDER BY ID");
        source.setDataSet(q.get());
        other = new DataEdit(&window);  // somewhere for the focus to go
        other->setObjectName(QStringLiteral("edtOutro"));
        layout->addWidget(other);
    }

    template <class Control>
    Control* add(const QString& name, const QString& fieldName)
    {
        auto* control = new Control(&window);  // owned by the window
        control->setObjectName(name);
        control->bind(&source, fieldName);
        layout->insertWidget(0, control);
        return control;
    }

    // Types into a control that has the focus, replacing its text.
    static void retype(QWidget& control, const QString& text)
    {
        QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&control, Qt::Key_Delete);
        typeText(control, text);
    }

    Field& field(const char* name) { return q->fieldByName(QString::fromLatin1(name)); }

    std::unique_ptr<Query> q;
    DataSource source;
    DataEdit* other = nullptr;
};

TEST_F(ControlsTest, EditShowsTheDisplayTextAndWhileFocusedThePlainText)
{
    field("VALOR").setDisplayFormat(QStringLiteral("###,###,##0.00"));
    auto* edit = add<DataEdit>(QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    showWindow();
    EXPECT_EQ(edit->text(), QStringLiteral("1.234,50"));
    focus(*edit);
    EXPECT_EQ(edit->text(), QStringLiteral("1234,5"));
    focus(*other);
    EXPECT_EQ(edit->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(q->state(), DataSetState::Browse);  // nothing typed, nothing written
    q->next();
    EXPECT_EQ(edit->text(), QStringLiteral("10,00"));
}

TEST_F(ControlsTest, EditWritesTheTypedTextOnFocusLossThenRunsItsExit)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    QStringList seen;
    edit->onExit = [&] { seen << field("NOME").asString(); };
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("novo"));
    EXPECT_EQ(q->state(), DataSetState::Browse);
    focus(*other);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("novo"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("novo")});
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(ControlsTest, EditWithNothingTypedStillRunsItsExit)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    int exits = 0;
    edit->onExit = [&] { ++exits; };
    showWindow();
    focus(*edit);
    focus(*other);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

TEST_F(ControlsTest, AbortInTheExitKeepsTheFocusWithoutAMessage)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    edit->onExit = [] { abortAction(); };
    showWindow();
    focus(*edit);
    int otherExits = 0;
    other->onExit = [&] { ++otherExits; };
    retype(*edit, QStringLiteral("recusado"));
    focus(*other);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_FALSE(other->hasFocus());
    EXPECT_EQ(otherExits, 0);  // the control that never got the focus has nothing to leave
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("recusado"));  // written before the exit ran
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ControlsTest, EditUpperCasesAndStopsAtTheFieldSize)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    edit->setUpperCase(true);
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("ação longa demais"));
    EXPECT_EQ(edit->text(), QStringLiteral("AÇÃO LONGA"));
    edit->setMaximumLength(3);
    retype(*edit, QStringLiteral("abcdef"));
    EXPECT_EQ(edit->text(), QStringLiteral("ABC"));
}

TEST_F(ControlsTest, ReadOnlyEditTakesNoTyping)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    edit->setReadOnly(true);
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("x"));
    focus(*other);
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("primeiro"));
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

TEST_F(ControlsTest, KeyDownHandlerSeesKeysAndSwallowsTheOnesItClears)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    QList<int> keys;
    edit->onKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        keys << key;
        if (key == Qt::Key_X)
            key = 0;
    };
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("axb"));
    EXPECT_TRUE(keys.contains(Qt::Key_X));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

TEST_F(ControlsTest, UpdateDataWritesTheTypedTextBeforeAPost)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("digitado"));
    q->edit();
    q->post();  // the focus never left the edit
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("digitado"));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(ControlsTest, HintIsToolTipAndAccessibleName)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    edit->setHint(QStringLiteral("Nome do pedido"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Nome do pedido"));
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Nome do pedido"));
    EXPECT_EQ(window.findChild<DataEdit*>(QStringLiteral("edtNome")), edit);
}

struct BadTextCase {
    const char* name;
    bool date;
    const char* typed;
    const char* message;
};

class BadTextTest : public ControlsTest, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(BadTextTest, ShowsTheErrorAndKeepsTheFocusAndTheField)
{
    const BadTextCase& c = GetParam();
    QLineEdit* control = nullptr;
    if (c.date)
        control = add<DataDateEdit>(QStringLiteral("edtEmissao"), QStringLiteral("EMISSAO"));
    else
        control = add<DataEdit>(QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    const Variant before = field(c.date ? "EMISSAO" : "VALOR").value();
    bool exitRan = false;
    asDataAware(control)->onExit = [&] { exitRan = true; };
    showWindow();
    focus(*control);
    if (c.date)
        control->home(false);
    retype(*control, QString::fromUtf8(c.typed));
    boxes.expect(MsgResult::Ok, QString::fromUtf8(c.message));
    focus(*other);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    EXPECT_TRUE(control->hasFocus());
    EXPECT_FALSE(exitRan);
    EXPECT_EQ(field(c.date ? "EMISSAO" : "VALOR").value(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, BadTextTest,
    ::testing::Values(BadTextCase{"LettersInANumber", false, "12a", "'12a' não é um valor numérico válido"},
                      BadTextCase{"TwoDecimalCommas", false, "1,2,3", "'1,2,3' não é um valor numérico válido"},
                      BadTextCase{"NoSuchDay", true, "31022024", "'31/02/2024' não é uma data válida"},
                      BadTextCase{"HalfADate", true, "1203", "não é uma data válida"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, LabelShowsTheDisplayTextAndFollowsTheRow)
{
    field("VALOR").setDisplayFormat(QStringLiteral("#,0.00"));
    auto* label = add<DataLabel>(QStringLiteral("txtValor"), QStringLiteral("VALOR"));
    EXPECT_EQ(label->text(), QStringLiteral("1.234,50"));
    q->next();
    EXPECT_EQ(label->text(), QStringLiteral("10,00"));
    q->close();
    EXPECT_EQ(label->text(), QString());
}

TEST_F(ControlsTest, MemoTakesEnterAsALineBreakAndStoresCrLf)
{
    auto* memo = add<DataMemo>(QStringLiteral("edtJustificativa"), QStringLiteral("OBS"));
    KeyPreview preview(window, [this](QKeyEvent& key, QWidget*) { return enterNavigation(window, key); });
    showWindow();
    focus(*memo);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("segunda"));
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha\nsegunda"));
    focus(*other);
    EXPECT_EQ(field("OBS").asString(), QStringLiteral("linha\r\nsegunda"));
}

TEST_F(ControlsTest, EnterInAnEditMovesToTheNextControlAndTypesNothing)
{
    auto* first = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    auto* second = add<DataEdit>(QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    QWidget::setTabOrder(second, first);  // the tab order, not the layout, decides
    QWidget::setTabOrder(first, other);
    KeyPreview preview(window, [this](QKeyEvent& key, QWidget*) { return enterNavigation(window, key); });
    int exits = 0;
    second->onExit = [&] { ++exits; };
    showWindow();
    focus(*second);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(second->text(), QStringLiteral("1.234,5").remove(QLatin1Char('.')));
    QTest::keyClick(first, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(ControlsTest, MemoHonoursItsMaximumLength)
{
    auto* memo = add<DataMemo>(QStringLiteral("DBM_ChavePix"), QStringLiteral("OBS"));
    memo->setMaximumLength(7);
    showWindow();
    focus(*memo);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("12345"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha12"));
}

// Without a maximum of its own, the memo holds what its column holds, line breaks stored as
// CR LF: typing beyond the column is impossible, so the database never has to refuse it.
TEST_F(ControlsTest, MemoWithoutAMaximumHoldsWhatItsColumnHolds)
{
    auto* memo = add<DataMemo>(QStringLiteral("edtJustificativa"), QStringLiteral("NOME"));  // VARCHAR2(10)
    showWindow();
    focus(*memo);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("primeiro\n"));
    focus(*other);
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("primeiro\r\n"));
}

struct CheckCase {
    const char* name;
    const char* stored;  // null: NULL
    bool checked;
};

class CheckBoxValueTest : public ControlsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckBoxValueTest, IsTickedOnlyForTheCheckedValue)
{
    const CheckCase& c = GetParam();
    exec(QStringLiteral("UPDATE PEDIDO SET ATIVO = %1 WHERE ID = 1")
             .arg(c.stored ? QStringLiteral("'%1'").arg(QString::fromUtf8(c.stored)) : QStringLiteral("NULL")));
    q->close();
    q->open();
    auto* box = add<DataCheckBox>(QStringLiteral("DBCkB_Ativo"), QStringLiteral("ATIVO"));
    box->setValues(QStringLiteral("S"), QStringLiteral("N"));
    EXPECT_EQ(box->isChecked(), c.checked);
}

INSTANTIATE_TEST_SUITE_P(Controls, CheckBoxValueTest,
                         ::testing::Values(CheckCase{"Checked", "S", true}, CheckCase{"OtherCase", "s", true},
                                           CheckCase{"Unchecked", "N", false}, CheckCase{"Null", nullptr, false},
                                           CheckCase{"Unknown", "X", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, CheckBoxClickWritesTheValueAtOnce)
{
    auto* box = add<DataCheckBox>(QStringLiteral("DBCkB_Ativo"), QStringLiteral("ATIVO"));
    box->setValues(QStringLiteral("S"), QStringLiteral("N"));
    QStringList clicks;
    box->onClick = [&] { clicks << field("ATIVO").asString(); };
    showWindow();
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(field("ATIVO").asString(), QStringLiteral("N"));
    box->click();
    EXPECT_EQ(field("ATIVO").asString(), QStringLiteral("S"));
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("N"), QStringLiteral("S")}));
}

TEST_F(ControlsTest, CheckBoxPutsItselfBackWhenTheFieldRefuses)
{
    auto* box = add<DataCheckBox>(QStringLiteral("DBCkB_Ativo"), QStringLiteral("ATIVO"));
    box->setValues(QStringLiteral("S"), QStringLiteral("N"));
    field("ATIVO").onValidate = [](Field&) { throw Error(QStringLiteral("ATENÇÃO! Não pode.")); };
    boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! Não pode."));
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(field("ATIVO").asString(), QStringLiteral("S"));
}

TEST_F(ControlsTest, ReadOnlyCheckBoxIgnoresClicks)
{
    auto* box = add<DataCheckBox>(QStringLiteral("DBCkB_Ativo"), QStringLiteral("ATIVO"));
    box->setValues(QStringLiteral("S"), QStringLiteral("N"));
    box->setReadOnly(true);
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

TEST_F(ControlsTest, RadioGroupShowsTheItemOfTheValueAndWritesTheClickedOne)
{
    auto* group = add<DataRadioGroup>(QStringLiteral("rgAplicacao"), QStringLiteral("TIPO"));
    group->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")},
                    {QStringLiteral("E"), QStringLiteral("A")});
    EXPECT_EQ(group->itemIndex(), 1);
    q->next();
    EXPECT_EQ(group->itemIndex(), -1);  // 'Z' is no item's value
    EXPECT_EQ(group->value(), QString());
    group->button(0)->click();
    EXPECT_EQ(group->itemIndex(), 0);
    EXPECT_EQ(field("TIPO").asString(), QStringLiteral("E"));
    EXPECT_EQ(q->state(), DataSetState::Edit);
}

TEST_F(ControlsTest, RadioGroupExitRunsWhenTheFocusLeavesTheGroupOnly)
{
    auto* group = add<DataRadioGroup>(QStringLiteral("rgAplicacao"), QStringLiteral("TIPO"));
    group->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")},
                    {QStringLiteral("E"), QStringLiteral("A")});
    int exits = 0;
    group->onExit = [&] { ++exits; };
    showWindow();
    focus(*group->button(0));
    focus(*group->button(1));
    EXPECT_EQ(exits, 0);
    focus(*other);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(dataAwareAt(group->button(0)), group);
}

class LookupTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        exec("CREATE TABLE MOEDA (CODIGO NUMBER(4), DESCRICAO VARCHAR2(20))");
        exec("INSERT INTO MOEDA VALUES (1, 'Real')");
        exec("INSERT INTO MOEDA VALUES (2, 'Dólar')");
        exec("INSERT INTO MOEDA VALUES (3, 'Guarani')");
        moedas = openQuery("SELECT CODIGO, DESCRICAO FROM MOEDA ORDER BY CODIGO", QStringLiteral("qryMoeda"));
        moedaSource.setDataSet(moedas.get());
    }

    std::unique_ptr<Query> moedas;
    DataSource moedaSource;
};

TEST_F(LookupTest, ShowsTheListTextOfTheKeyAndWritesThePickedKey)
{
    auto* combo = add<DataLookupComboBox>(QStringLiteral("cmbMoeda"), QStringLiteral("COD_MOEDA"));
    combo->setList(&moedaSource, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    int closeUps = 0;
    combo->onCloseUp = [&] { ++closeUps; };
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dólar"));
    showWindow();
    focus(*combo);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Guarani"));
    EXPECT_EQ(field("COD_MOEDA").asInteger(), 3);
    EXPECT_EQ(closeUps, 1);
    q->cancel();
    q->next();
    EXPECT_EQ(combo->currentIndex(), -1);  // 9 is in no row of the list
}

TEST_F(LookupTest, FollowsTheListQueryAndWorksUnbound)
{
    auto* combo = new DataLookupComboBox(&window);
    combo->setObjectName(QStringLiteral("cmbEmpresa"));
    combo->setList(&moedaSource, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    combo->setKeyValue(std::int32_t{3});
    EXPECT_EQ(combo->currentText(), QStringLiteral("Guarani"));
    EXPECT_EQ(combo->keyValue(), Variant(std::int32_t{3}));
    exec("DELETE FROM MOEDA WHERE CODIGO = 1");
    moedas->close();
    moedas->open();
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Guarani"));
}

TEST_F(ControlsTest, DateEditShowsTheDateAndWritesTypedAndEmptyDates)
{
    auto* date = add<DataDateEdit>(QStringLiteral("edtEmissao"), QStringLiteral("EMISSAO"));
    EXPECT_EQ(date->text(), QStringLiteral("01/03/2024"));
    showWindow();
    focus(*date);
    date->home(false);
    retype(*date, QStringLiteral("15082025"));
    focus(*other);
    EXPECT_EQ(field("EMISSAO").asDateTime(), TDateTime::fromParts(2025, 8, 15));
    EXPECT_EQ(date->text(), QStringLiteral("15/08/2025"));
    focus(*date);
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    focus(*other);
    EXPECT_TRUE(field("EMISSAO").isNull());
}

TEST_F(ControlsTest, UnboundDateEditGivesItsDate)
{
    DataDateEdit date(&window);
    EXPECT_EQ(date.date(), std::nullopt);
    EXPECT_EQ(date.typedText(), QString());
    date.setDate(TDateTime::fromParts(2024, 12, 31));
    EXPECT_EQ(date.date(), TDateTime::fromParts(2024, 12, 31));
    date.setText(QStringLiteral("99/99/2024"));
    EXPECT_THROW(date.date(), ConversionError);
}

TEST_F(ControlsTest, ContextMenuShortCutsWorkWhileTheWindowHasTheFocus)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    QMenu menu(&window);
    QAction* grava = menu.addAction(QStringLiteral("&Grava"));
    grava->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* localizar = menu.addAction(QStringLiteral("Localizar"));
    localizar->setShortcut(QKeySequence(Qt::Key_F9));
    localizar->setVisible(false);
    attachContextMenu(window, menu);
    QAction* sair = menu.addAction(QStringLiteral("&Sair"));  // added after attaching
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    int saves = 0, finds = 0, exits = 0;
    QObject::connect(grava, &QAction::triggered, [&] { ++saves; });
    QObject::connect(localizar, &QAction::triggered, [&] { ++finds; });
    QObject::connect(sair, &QAction::triggered, [&] { ++exits; });
    showWindow();
    focus(*edit);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F9);
    QTest::keyClick(edit, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(finds, 0);
    EXPECT_EQ(exits, 1);
    grava->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace erp::test
