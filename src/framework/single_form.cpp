/*
 * Builds the window's close button and context menu, then hides two of the menu's items. Both ways
 * out meet in B_SairClick: the menu item clicks the button, whose signal calls that virtual
 * handler, so a subclass overriding it covers both.
 */
#include "single_form.h"

#include "platform/widgets/context_menu.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/speed_buttons.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

TCF_Single_FormXE::TCF_Single_FormXE(QWidget* AOwner) : TCF_Global_FormXE(AOwner)
{
    setObjectName(QStringLiteral("CF_Single_FormXE"));
    setWindowTitle(QStringLiteral("<coloque um título aqui>"));

    B_Sair = erp::addSpeedButton(toolBarLayout(), {QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                                   QStringLiteral("Fechar a janela"),
                                                   QStringLiteral("system-log-out")});
    connect(B_Sair, &QToolButton::clicked, this, erp::guard([this] { B_SairClick(B_Sair); }));

    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    erp::attachContextMenu(*this, *Main_PopupMenu);
    Localizar = erp::addMenuItem(*Main_PopupMenu, QStringLiteral("Localizar"), QStringLiteral("Localizar"),
                                 QKeySequence(Qt::Key_F9));
    LimparFiltro = erp::addMenuItem(*Main_PopupMenu, QStringLiteral("LimparFiltro"),
                                    QStringLiteral("Limpar Filtro"), QKeySequence(Qt::Key_F10));
    N2 = erp::addMenuSeparator(*Main_PopupMenu, QStringLiteral("N2"));
    Sair1 = erp::addMenuItem(*Main_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                             QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(Sair1, &QAction::triggered, this, erp::guard([this] { Sair1Click(Sair1); }));

    // Has to follow the menu's construction: FormCreate dereferences Localizar and LimparFiltro,
    // which are null until the items above are added.
    FormCreate(this);
}

void TCF_Single_FormXE::FormCreate(QObject*)
{
    // Hiding a QAction also disables it, so F9 and F10 don't trigger these items while they are
    // hidden.
    Localizar->setVisible(false);
    LimparFiltro->setVisible(false);
}

void TCF_Single_FormXE::B_SairClick(QObject*)
{
    close();
}

void TCF_Single_FormXE::Sair1Click(QObject*)
{
    // click() does nothing while B_Sair is disabled, so disabling the button blocks the menu item
    // too.
    B_Sair->click();
}
