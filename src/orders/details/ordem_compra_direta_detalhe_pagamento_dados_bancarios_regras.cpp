// TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios: the control states, the PIX key, the bank
// code and its lookup, and the save.
#include "ordem_compra_direta_detalhe_pagamento_dados_bancarios.h"

#include "framework/control_kinds.h"
#include "framework/lookup/pesquisa_global_xe.h"
#include "module/helpers.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/data_radio_group.h"
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/event_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QToolButton>

using erp::orders::CampoBancario;
using erp::orders::DadosBancarios;

namespace {

// Every value travels as a bound parameter; the statement text never changes.
const QStringList kGravaDadosBancarios = {
    QStringLiteral("BEGIN"),
    QStringLiteral("  UPDATE TAURA_MAT.FORNECEDOR"),
    QStringLiteral("     SET FORMA_LANCAMENTO = :FORMA_LANCAMENTO,"),
    QStringLiteral("         CODIGO_BANCO = DECODE(:CODIGO_BANCO,0,NULL,:CODIGO_BANCO),"),
    QStringLiteral("         CODIGO_AGENCIA = DECODE(:CODIGO_AGENCIA,0,NULL,:CODIGO_AGENCIA),"),
    QStringLiteral("         DIGITO_AGENCIA = :DIGITO_AGENCIA,"),
    QStringLiteral("         CONTA_CORRENTE_FORNECEDOR = DECODE(:CONTA_CORRENTE_FORNECEDOR,0,NULL,:CONTA_CORRENTE_FORNECEDOR),"),
    QStringLiteral("         DIGITO_CONTA_CORRENTE = :DIGITO_CONTA_CORRENTE,"),
    QStringLiteral("         TIPO_CHAVE = :TIPO_CHAVE,"),
    QStringLiteral("         CHAVE_PIX = :CHAVE_PIX"),
    QStringLiteral("   WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR;"),
    QStringLiteral("  COMMIT;"),
    QStringLiteral("END;")};

// SB_BancoClick stores what the lookup returns in CODIGO_BANCO, so the list has to keep supplying
// the code beside the name the user reads.
const QString kBancoLookup =
    QStringLiteral("SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM TAURA_FIN.BANCO ORDER BY NOME ASC");

// Writes a field of the record, which stays in edit while the window is shown.
void escreve(erp::Field& campo, const erp::Variant& valor)
{
    erp::Query& q = campo.query();
    // Several callers write fields in a row, and some run before FormShow has opened the edit, so
    // edit() is called only when the record is not being edited yet.
    if (!erp::isEditing(q.state()))
        q.edit();
    campo.setValue(valor);
}

// Empties an edit together with its field.
void limpa(erp::DataEdit& edit)
{
    // Drops the mark of pending typing first, so that the typed text is not taken as a change
    // still to be written.
    edit.setModified(false);
    // A field that is already null is left alone, which avoids putting the record into edit for
    // nothing.
    if (erp::Field* campo = edit.field(); campo && !campo->isNull())
        escreve(*campo, erp::Variant());
    edit.setText(QString());
}

// A text parameter: the trimmed text, null when blank.
void bindTexto(erp::Param& p, const QString& texto)
{
    // Set before the value, so that a blank text, which is given no value at all, still travels as
    // a null of type string.
    p.setDataType(erp::ParamType::String);
    const QString t = texto.trimmed();
    if (t.isEmpty())
        p.clear();
    else
        p.setValue(t);
}

// The character a key press types, as the desktop toolkit hands it to a key-press handler:
// backspace and Enter included, keys that type nothing (arrows, Delete, Tab, Escape) not.
QChar caractereDigitado(const QKeyEvent& e)
{
    // Qt gives Delete, Tab and Escape a control character as their text. Without these cases they
    // would reach the PIX key filter as typed characters and could be discarded there.
    switch (e.key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: return QChar();
    default: break;
    }
    // Arrows and other keys without text end here as a null QChar, which eventFilter lets through
    // unfiltered.
    const QString texto = e.text();
    return texto.isEmpty() ? QChar() : texto.front();
}

// Gives a disabled edit the button colour as background and an enabled one the normal base colour.
void ajustaFundo(QWidget& controle, bool habilitado)
{
    // Works on a copy of the control's own palette, so its other colours survive. Setting the role
    // without a colour group changes it for the active, inactive and disabled states alike.
    QPalette cores = controle.palette();
    const QPalette& padrao = QApplication::palette();
    cores.setColor(QPalette::Base, padrao.color(habilitado ? QPalette::Base : QPalette::Button));
    controle.setPalette(cores);
}

}  // namespace

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::FormShow(QObject* Sender)
{
    // Set before the base class's FormShow runs, so that it already finds the payment method as
    // the first field.
    FirstTabField = DBRG_FormaLancamento;
    TCF_DetailGridXE::FormShow(Sender);
    erp::Query& q = *Qr_FornecedorDadosBancario;
    // An empty result is not put into edit here; GravaDadosBancarios refuses to save in that case.
    if (q.active() && !q.isEmpty() && !erp::isEditing(q.state()))
        q.edit();
}

// Sets the controls from the stored method. This can already change the record: a supplier whose
// method is not PIX but who has a key type stored gets that type cleared in ajustaControles.
void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::Qr_FornecedorDadosBancarioAfterScroll(erp::Query& DataSet)
{
    const erp::Field* forma = DataSet.findField(QStringLiteral("FORMA_LANCAMENTO"));
    // Without the field the method counts as blank, which leaves just the bank open for input.
    ajustaControles(forma ? forma->asString() : QString());
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::Qr_FornecedorDadosBancarioAfterPost(erp::Query& DataSet)
{
    // The order matters: the changes are sent, then committed, and commitUpdates is not reached if
    // either of those raises.
    DataSet.applyUpdates();
    if (erp::Connection* c = DataSet.connection(); c && c->inTransaction())
        c->commit();
    DataSet.commitUpdates();
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::ajustaControles(const QString& forma)
{
    // Spaces and case are ignored, so " pix " and "PIX" give the same control states.
    const QString f = forma.trimmed().toUpper();
    const bool pix = f == erp::orders::kFormaPix;
    const bool deposito = f == erp::orders::kFormaDeposito;
    DBRG_TipoChavePix->setEnabled(pix);
    // Must come before the next statement, which reads the selection. Going from PIX to deposit
    // sets the index to -1, and that in turn disables the key memo. The key's text stays until
    // ConfereDadosBancarios clears it.
    if (!pix)
        limpaTipoChave();
    DBM_ChavePix->setEnabled(DBRG_TipoChavePix->itemIndex() >= 0);
    for (erp::DataEdit* e : {DBE_Agencia, DBE_DigitoAgencia, DBE_ContaCorrente, DBE_DigitoConta}) {
        e->setEnabled(deposito);
        ajustaFundo(*e, deposito);
    }
    // The bank can be filled for every method, so it does not depend on the choice.
    DBE_Banco->setEnabled(true);
    SB_Banco->setEnabled(true);
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::limpaTipoChave()
{
    if (erp::Field* tipo = DBRG_TipoChavePix->field(); tipo && !tipo->isNull())
        escreve(*tipo, erp::Variant());
    // Done even when the field was already null, since the control may still show a selection.
    DBRG_TipoChavePix->setItemIndex(-1);
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::DBRG_FormaLancamentoClick(QObject*)
{
    // Takes the method from the control, where the scroll handler takes it from the record.
    ajustaControles(DBRG_FormaLancamento->value());
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::DBRG_TipoChavePixClick(QObject*)
{
    // A key can be typed only after its type is chosen, because the type decides which characters
    // and what length are accepted.
    DBM_ChavePix->setEnabled(DBRG_TipoChavePix->itemIndex() >= 0);
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::DBRG_TipoChavePixPropertiesChange(QObject*)
{
    // When no length is given for the type, the memo keeps the maximum it had.
    if (const std::optional<int> tamanho = erp::orders::tamanhoChavePix(DBRG_TipoChavePix->value()))
        DBM_ChavePix->setMaximumLength(*tamanho);
}

// Sees the memo's key presses before the memo does. Returning true swallows the key; otherwise the
// event goes on and the memo inserts the character itself.
bool TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBM_ChavePix && event->type() == QEvent::KeyPress) {
        QChar tecla = caractereDigitado(*static_cast<QKeyEvent*>(event));
        if (!tecla.isNull()) {
            // An exception must not travel through Qt's event dispatch, so the handler runs inside
            // guarded; a false result discards the key as well.
            const bool passou = erp::guarded([&] { DBM_ChavePixKeyPress(DBM_ChavePix, tecla); });
            if (!passou || tecla.isNull())
                return true;  // discarded
        }
    }
    return TCF_DetailGridXE::eventFilter(watched, event);
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::DBM_ChavePixKeyPress(QObject*, QChar& Key)
{
    // The text passed is the one before this key, as the memo has not inserted it yet.
    const erp::orders::TeclaChavePix tecla =
        erp::orders::filtraTeclaChavePix(DBRG_TipoChavePix->value(), DBM_ChavePix->text(), Key);
    if (!tecla.aceita) {
        Key = QChar();
        return;
    }
    if (tecla.prefixa) {
        // Replaces the whole text with its prefixed form while the typed key is still pending.
        // With "51" in the memo and 9 typed, the text becomes "+5551", and the memo then adds the
        // 9 to give "+55519".
        QTextCursor cursor(DBM_ChavePix->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(QStringLiteral("+55") + DBM_ChavePix->text());
        // Without this the pending character could land in the middle of the rewritten text.
        DBM_ChavePix->moveCursor(QTextCursor::End);
    }
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::DBM_ChavePixExit(QObject*)
{
    if (const std::optional<QString> recusa =
            erp::orders::recusaChaveAoSair(DBRG_TipoChavePix->value(), DBM_ChavePix->text())) {
        erp::messageDlg(*recusa, erp::MsgKind::Error, erp::MsgButtons::Ok);
        // Ends the exit after the message, which is how B_GravaClick comes to find the focus
        // unmoved.
        erp::abortAction();
    }
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::DBE_BancoExit(QObject*)
{
    erp::Query& q = *Qr_FornecedorDadosBancario;
    erp::Field& codigo = q.fieldByName(QStringLiteral("CODIGO_BANCO"));
    erp::Field& descricao = q.fieldByName(QStringLiteral("DESCRICAO_BANCO"));
    // A code of 0 means no bank: the name is cleared and no message appears.
    if (codigo.asFloat() == 0) {
        escreve(descricao, erp::Variant());
        return;
    }
    const erp::Variant nome =
        BuscaValor(QStringLiteral("TAURA_FIN.BANCO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_BANCO"), codigo.value());
    if (nome.isNull()) {
        erp::messageDlg(QStringLiteral("ATENÇÃO! Banco não localizado. Por favor verifique."), erp::MsgKind::Error,
                        erp::MsgButtons::Ok);
        // Clears the name before aborting, so that the previous bank's name does not stay beside a
        // code that was not found. The code itself is kept for the user to correct.
        escreve(descricao, erp::Variant());
        erp::abortAction();
    }
    escreve(descricao, nome);
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::DBE_BancoKeyDown(QObject*, int& Key)
{
    // Goes through the button, so a disabled button also disables the shortcut.
    if (Key == Qt::Key_F3)
        SB_Banco->click();
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::SB_BancoClick(QObject*)
{
    if (!SB_Banco->isEnabled())
        return;
    // A tool button does not take the focus when clicked. Moving it here leaves the user on the
    // bank code and runs the exit check of the control being left.
    DBE_Banco->setFocus(Qt::OtherFocusReason);
    if (!F_PesquisaGlobalXE)
        throw erp::Error(objectName() + QStringLiteral(": no lookup dialog"));
    const erp::Variant codigo = F_PesquisaGlobalXE->Open(kBancoLookup, 2, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, QString());
    // Nothing was chosen, so the code and the name stay as they were.
    if (codigo.isNull())
        return;
    DBE_Banco->setModified(false);  // the chosen code replaces whatever was typed
    escreve(Qr_FornecedorDadosBancario->fieldByName(QStringLiteral("CODIGO_BANCO")), codigo);
    // The focus is still in the edit, so its exit has not run; calling it here fills in the name
    // at once.
    DBE_BancoExit(DBE_Banco);
}

// Reads the controls and not the record, so text not yet written to a field is checked and saved
// too. The values are given by position and must follow the member order of DadosBancarios.
DadosBancarios TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::dadosDosControles() const
{
    return {DBRG_FormaLancamento->value(), DBE_Banco->text(),         DBE_Agencia->text(),       DBE_DigitoAgencia->text(),
            DBE_ContaCorrente->text(),     DBE_DigitoConta->text(),   DBRG_TipoChavePix->value(), DBM_ChavePix->text()};
}

QWidget* TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::controleDe(CampoBancario campo) const
{
    // Has no default, so the compiler can warn when a new CampoBancario value lacks its control.
    switch (campo) {
    case CampoBancario::FormaLancamento: return DBRG_FormaLancamento;
    case CampoBancario::Banco: return DBE_Banco;
    case CampoBancario::Agencia: return DBE_Agencia;
    case CampoBancario::DigitoAgencia: return DBE_DigitoAgencia;
    case CampoBancario::Conta: return DBE_ContaCorrente;
    case CampoBancario::DigitoConta: return DBE_DigitoConta;
    case CampoBancario::TipoChave: return DBRG_TipoChavePix;
    case CampoBancario::ChavePix: return DBM_ChavePix;
    }
    return nullptr;
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::ConfereDadosBancarios()
{
    // A copy taken before anything is cleared; the method used below comes from it.
    const DadosBancarios dados = dadosDosControles();
    if (const auto recusa = erp::orders::confereDadosBancarios(dados)) {
        erp::messageDlg(recusa->mensagem, erp::MsgKind::Error, erp::MsgButtons::Ok);
        if (QWidget* controle = controleDe(recusa->campo); erp::canFocus(controle))
            controle->setFocus(Qt::OtherFocusReason);
        // Stops B_GravaClick before GravaDadosBancarios, with the focus on the refused control
        // where it can take it.
        erp::abortAction();
    }
    // What the method does not use is cleared, so that the window shows what is stored.
    const QString forma = dados.formaLancamento;
    // Boleto clears branch, account and the PIX data; PIX clears only branch and account; deposit
    // clears only the PIX data. The bank is kept in all three.
    if (forma == erp::orders::kFormaBoleto || forma == erp::orders::kFormaPix) {
        for (erp::DataEdit* e : {DBE_Agencia, DBE_DigitoAgencia, DBE_ContaCorrente, DBE_DigitoConta})
            limpa(*e);
    }
    if (forma != erp::orders::kFormaPix) {
        limpaTipoChave();
        if (erp::Field* chave = DBM_ChavePix->field(); chave && !chave->isNull())
            escreve(*chave, erp::Variant());
        DBM_ChavePix->setText(QString());
        DBM_ChavePix->setEnabled(false);
    }
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::GravaDadosBancarios()
{
    erp::Query& fornecedor = *Qr_FornecedorDadosBancario;
    // An update of no row would pass for a save (a control may have put an empty record into insert).
    if (!fornecedor.active() || fornecedor.isEmpty() || fornecedor.state() == erp::DataSetState::Insert)
        throw erp::Error(QStringLiteral("Fornecedor %1 não encontrado.")
                             .arg(fornecedor.paramByName(QStringLiteral("CODIGO_FORNECEDOR")).asString()));
    // Reduces the values to those of the chosen method, so the update does not depend on the
    // clearing done in ConfereDadosBancarios.
    const DadosBancarios d = erp::orders::dadosDaForma(dadosDosControles());
    // Shares the supplier query's connection, so the COMMIT in the block also ends whatever
    // transaction is open there.
    erp::Query q(Qr_FornecedorDadosBancario->connection());
    q.setSql(kGravaDadosBancarios);
    q.paramByName(QStringLiteral("FORMA_LANCAMENTO")).setAsString(d.formaLancamento);
    // Numeric codes use 0 for "none": the DECODE turns 0 into NULL and leaves, say, 341 as it is.
    q.paramByName(QStringLiteral("CODIGO_BANCO")).setAsInteger(erp::orders::codigoNumerico(d.banco));
    q.paramByName(QStringLiteral("CODIGO_AGENCIA")).setAsInteger(erp::orders::codigoNumerico(d.agencia));
    // Check digits go as text, so a digit 0 is stored as "0" and only a blank becomes NULL.
    bindTexto(q.paramByName(QStringLiteral("DIGITO_AGENCIA")), d.digitoAgencia);
    q.paramByName(QStringLiteral("CONTA_CORRENTE_FORNECEDOR")).setAsInteger(erp::orders::codigoNumerico(d.conta));
    bindTexto(q.paramByName(QStringLiteral("DIGITO_CONTA_CORRENTE")), d.digitoConta);
    bindTexto(q.paramByName(QStringLiteral("TIPO_CHAVE")), d.tipoChave);
    bindTexto(q.paramByName(QStringLiteral("CHAVE_PIX")), d.chavePix);
    // The key comes from the record read, so the row updated is the one shown.
    q.paramByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .setValue(Qr_FornecedorDadosBancario->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value());
    q.execute();
}

void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::B_GravaClick(QObject*)
{
    // Leaving the control the user is in runs its exit check first; a refusal keeps the focus there.
    QWidget* deixado = focusWidget();
    DBRG_FormaLancamento->setFocus(Qt::OtherFocusReason);
    QWidget* agora = focusWidget();
    // The focus not moving means a refused exit. Starting on the method group, or on a button
    // inside it, is excluded because there the focus may rightly stay in place.
    if (deixado && agora == deixado && deixado != DBRG_FormaLancamento && !DBRG_FormaLancamento->isAncestorOf(deixado))
        erp::abortAction();
    try {
        ConfereDadosBancarios();
        GravaDadosBancarios();
    } catch (...) {
        // The window stays open after a refusal or an error; Altera is called only if the record
        // is no longer in edit, and the exception then goes on to the caller.
        if (Qr_FornecedorDadosBancario->active() && !erp::isEditing(Qr_FornecedorDadosBancario->state()))
            Altera();
        throw;
    }
    // Reached only when the check and the save both succeeded.
    close();
}
