#include "input_targets.h"
#include "target_support.h"

#include "framework/lookup/lookup_statement.h"
#include "framework/lookup/num_edit_text.h"
#include "module/connection_block.h"
#include "module/deployment_settings.h"
#include "orders/details/dados_bancarios_conferencia.h"
#include "platform/core/rounding.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

namespace erp::fuzz {

int connectionBlock(const std::uint8_t* data, std::size_t size)
{
    // The host hands a NUL-terminated block: whatever follows a NUL is not part of it.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ConnectionBlock block = parseConnectionBlock(bytes.constData());
    // A value is one line of the block: no line break can smuggle in another setting.
    for (const QString* value : {&block.serverName, &block.userName, &block.password, &block.defaultCompany})
        require(!value->contains(u'\n') && !value->contains(u'\r'), "a value holds one line");
    const ConnectionBlock again = parseConnectionBlock(textOf(data, size));
    require(!again.serverName.contains(u'\n') && !again.password.contains(u'\r'), "a value holds one line (text)");
    return 0;
}

int settingsFile(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    qputenv(DeploymentSettings::kFileEnv, QFile::encodeName(path));
    qunsetenv(DeploymentSettings::kRolePasswordEnv);
    qunsetenv(DeploymentSettings::kOfflinePasswordEnv);
    const DeploymentSettings settings = DeploymentSettings::load();
    refusedOrDone([&] {
        // The role password goes into SET ROLE ... IDENTIFIED BY: only a plain identifier passes.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$#]+$"));
        require(plain.match(settings.requireRolePassword().reveal()).hasMatch(), "the role password is a plain identifier");
    });
    refusedOrDone([&] { settings.requireOfflinePassword(); });
    return 0;
}

int lookupSearch(const std::uint8_t* data, std::size_t size)
{
    const QString text = textOf(data, size);
    for (const QString& op : lookup::searchOperators()) {
        // The statement's condition depends on the operator only: the text travels bound.
        const lookup::Predicate p = lookup::Predicado(op, text);
        require(p.condition == lookup::Predicado(op, QStringLiteral("x")).condition, "the search text never enters the statement");
        for (const auto option : {lookup::CaseOption::Upper, lookup::CaseOption::Lower, lookup::CaseOption::Exact}) {
            const lookup::SearchLine line = lookup::searchLine(QStringLiteral("Razão Social"), option, op, text);
            require(line.line == lookup::searchLine(QStringLiteral("Razão Social"), option, op, QStringLiteral("x")).line,
                    "the search line never holds the text");
        }
    }
    return 0;
}

int numEditText(const std::uint8_t* data, std::size_t size)
{
    const QString text = textOf(data, size);
    for (const QChar separator : {QChar(u','), QChar(u'.')}) {
        const double value = lookup::numEditValue(text, separator);
        require(!std::isnan(value), "a text reads as a number");
        if (!std::isfinite(value) || std::fabs(value) >= 1e13)
            continue;
        for (int decimals = 0; decimals <= 4; ++decimals) {
            // What the control writes it reads back as the value to its decimals.
            const QString fixed = lookup::numEditFixedText(value, decimals);
            require(lookup::numEditValue(fixed, QChar(u',')) == roundHalfAwayFromZero(value, decimals),
                    "the fixed text reads back");
        }
    }
    return 0;
}

int bankFields(const std::uint8_t* data, std::size_t size)
{
    // The bytes split into the window's eight fields at each NUL.
    QStringList parts = textOf(data, size).split(QChar(u'\0'));
    while (parts.size() < 8)
        parts << QString();
    const orders::DadosBancarios dados{parts[0].left(2), parts[1], parts[2], parts[3], parts[4], parts[5], parts[6].left(2), parts[7]};
    if (!orders::confereDadosBancarios(dados)) {
        // What an accepted save stores: numbers where the columns are numbers.
        const orders::DadosBancarios guardados = orders::dadosDaForma(dados);
        for (const QString* campo : {&guardados.banco, &guardados.agencia, &guardados.conta}) {
            const std::int64_t numero = orders::codigoNumerico(*campo);
            require(numero >= 0, "a stored code is a whole number");
        }
    }
    orders::recusaChaveAoSair(dados.tipoChave, dados.chavePix);
    QString chave;
    for (const QChar tecla : dados.chavePix.left(64)) {
        const orders::TeclaChavePix t = orders::filtraTeclaChavePix(dados.tipoChave, chave, tecla);
        if (t.aceita)
            chave = (t.prefixa ? QStringLiteral("+55") + chave : chave) + tecla;
    }
    return 0;
}

}  // namespace erp::fuzz
