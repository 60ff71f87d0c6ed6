// LogotipoEmpresa: the current company's logo for the purchase order document.
#include "helpers.h"

#include "helper_query.h"
#include "platform/data/query.h"

std::optional<QImage> LogotipoEmpresa()
{
    // The document prints without a logo rather than fail: every error means "no logo".
    try {
        erp::Query query(&erp::mainConnection());
        query.setSql(QStringList{QStringLiteral("SELECT LOGOTIPO FROM TAURA_FIS.EMPRESA"),
                                 QStringLiteral(" WHERE CODIGO_EMPRESA = TAURA.PKG_TAURA.GET_EMPRESA")});
        query.open();
        if (query.isEmpty())
            return std::nullopt;
        const erp::Field& logo = query.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return std::nullopt;
        QImage image;
        if (!image.loadFromData(logo.asBytes(), "BMP"))
            return std::nullopt;
        return image;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
