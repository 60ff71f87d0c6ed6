// A workstation numbering new orders: logs on as the module does, then takes count numbers from
// the order sequence, each stored with its order and committed on its own. Run as a separate
// process by the concurrency tests.
//   numbering_worker LOCATION USER ROLE_PASSWORD COUNT   (the user's password in ERP_PASSWORD)

#include "platform/erpdb/schema/erp_database.h"
#include "platform/erpdb/session.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: numbering_worker LOCATION USER ROLE_PASSWORD COUNT\n");
        return 2;
    }
    try {
        const int count = QString::fromUtf8(argv[4]).toInt();
        auto s = erp::erpdb::schema::openErpSession(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]),
                                                    qEnvironmentVariable("ERP_PASSWORD"), QString::fromUtf8(argv[3]), 1);
        for (int k = 0; k < count; ++k) {
            s->startTransaction();
            const auto r = s->query(QStringLiteral("SELECT TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA.NEXTVAL SEQUENCIAL FROM DUAL"));
            const erp::Variant numero = r.rows.at(0).at(0);
            s->execute(QStringLiteral("INSERT INTO TAURA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA,"
                                      " SEQUENCIAL_ORDEM_COMPRA, CODIGO_EMPRESA, DATA_EMISSAO, USUARIO_CRIACAO)"
                                      " VALUES (2025, :N, :N, 1, SYSDATE, USER)"),
                       {{QStringLiteral("N"), numero}});
            s->commit();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
