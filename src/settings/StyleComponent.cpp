/*
 * Chooses the program's base font and gives it to the widgets below an owner. StyleComponents
 * walks the descendants and hands each to StyleComponent, which sets the font on grids with their
 * headers and on the listed widget kinds, and leaves the rest alone. The font is worked out anew
 * for each widget that takes it, so nothing is remembered between calls.
 */
#include "StyleComponent.h"

#include "shared/Functions.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>

namespace {

const QString DesignedFamily = QStringLiteral("Segoe UI");
const QStringList VietnameseFallbacks = {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
                                         QStringLiteral("Liberation Sans")};

bool coversVietnamese(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Vietnamese);
}

// A plain container: exactly a QFrame or a QWidget, not one of their many subclasses.
bool isPanel(const QObject *component)
{
    // className() names the exact class, whereas qobject_cast would also accept subclasses such as
    // QSplitter and QTreeView, which keep their own font.
    const char *className = component->metaObject()->className();
    return qstrcmp(className, "QFrame") == 0 || qstrcmp(className, "QWidget") == 0;
}

// Panels, labels, edit boxes, buttons, combo and spin boxes, page controls,
// dock panels, menu bars, tool bars and pop-up menus.
bool takesBaseFont(const QObject *component)
{
    return isPanel(component) || qobject_cast<const QLabel *>(component)
           || qobject_cast<const QLineEdit *>(component) || qobject_cast<const QPlainTextEdit *>(component)
           || qobject_cast<const QTextEdit *>(component) || qobject_cast<const QAbstractButton *>(component)
           || qobject_cast<const QComboBox *>(component) || qobject_cast<const QAbstractSpinBox *>(component)
           || qobject_cast<const QTabWidget *>(component) || qobject_cast<const QDockWidget *>(component)
           || qobject_cast<const QMenuBar *>(component) || qobject_cast<const QToolBar *>(component)
           || qobject_cast<const QMenu *>(component);
}

// A grid and both its headers.
void styleGrid(QTableView &grid, const QFont &font)
{
    grid.setFont(font);
    grid.horizontalHeader()->setFont(font);
    grid.verticalHeader()->setFont(font);
}

} // namespace

QString BaseFontFamily()
{
    if (QFontDatabase::hasFamily(DesignedFamily))
        return DesignedFamily;
    for (const QString &family : VietnameseFallbacks) {
        if (QFontDatabase::hasFamily(family) && coversVietnamese(family))
            return family;
    }
    const QStringList vietnamese = QFontDatabase::families(QFontDatabase::Vietnamese);
    return vietnamese.isEmpty() ? DesignedFamily : vietnamese.first();
}

QFont BaseFont()
{
    QFont font(BaseFontFamily());
    font.setPointSize(10);
    MakeFontAntialiased(font);
    return font;
}

// The component must not be null. Objects that are not widgets, such as actions, match neither
// branch; the static_cast holds because every kind takesBaseFont accepts is a QWidget.
void StyleComponent(QObject *component)
{
    if (auto *grid = qobject_cast<QTableView *>(component))
        styleGrid(*grid, BaseFont());
    else if (takesBaseFont(component))
        static_cast<QWidget *>(component)->setFont(BaseFont());
}

// The search is recursive but leaves out the owner itself.
void StyleComponents(QObject *owner)
{
    for (QObject *component : owner->findChildren<QObject *>())
        StyleComponent(component);
}
