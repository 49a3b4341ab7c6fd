#pragma once

#include <QObject>

class QComboBox;
class QWidget;
class QWidgetAction;
class TInterfaceDM;
struct Context;

// The skin list of the main window ("Giao diện"): filled from the skin library
// in file order, set to the stored skin at start-up, and switching the skin
// of the whole program when the reader picks another one.
class SkinSwitcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int ListWidth = 120;
    static constexpr int VisibleRows = 28;

    // owner is the main window: it owns the list and its components take the
    // base font. The stored skin is the context's.
    SkinSwitcher(TInterfaceDM &lookAndFeel, Context &context, QWidget *owner);

    // The list as a menu entry, for the "Giao diện" submenu.
    QWidgetAction *bcbInterfaceItem() const { return m_item; }
    QComboBox *bcbInterface = nullptr;

    // The look-and-feel steps of the main window's creation, in order: fill the
    // list, read the stored skin, set the layout caption fonts, select the skin.
    void Start();

    void FillSkinList();
    void SelectActiveStyle();
    void bcbInterfaceChange();

    // AllSkins.skinres in the program folder.
    QString LibraryPath() const;

signals:
    // A skin was chosen and applied; pages built from the palette are built again.
    void skinChanged();

private:
    TInterfaceDM &m_lookAndFeel;
    Context &m_context;
    QWidget *m_owner;
    QWidgetAction *m_item = nullptr;
};
