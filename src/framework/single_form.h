#pragma once
// TCF_Single_FormXE: the base of the single-purpose windows (the notification writer, the
// sending dialog). It adds a close button and the window's context menu, whose Localizar and
// Limpar Filtro items no window of the module shows.

#include "global_form.h"

class QAction;
class QMenu;
class QToolButton;

class TCF_Single_FormXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_Single_FormXE(QWidget* AOwner = nullptr);

    QToolButton* B_Sair = nullptr;
    QMenu* Main_PopupMenu = nullptr;
    QAction* Localizar = nullptr;
    QAction* LimparFiltro = nullptr;
    QAction* N2 = nullptr;
    QAction* Sair1 = nullptr;

    virtual void B_SairClick(QObject* Sender);
    void Sair1Click(QObject* Sender);

protected:
    void FormCreate(QObject* Sender);
};
