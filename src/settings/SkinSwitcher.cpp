#include "SkinSwitcher.h"

#include "InterfaceDM.h"
#include "SettingsStore.h"
#include "SkinLibrary.h"
#include "StyleComponent.h"
#include "shared/Context.h"
#include "shared/ErrorReport.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QWidgetAction>

SkinSwitcher::SkinSwitcher(TInterfaceDM &lookAndFeel, Context &context, QWidget *owner)
    : QObject(owner), m_lookAndFeel(lookAndFeel), m_context(context), m_owner(owner)
{
    m_item = new QWidgetAction(owner);
    m_item->setObjectName(QStringLiteral("bcbInterfaceItem"));
    bcbInterface = new QComboBox;
    bcbInterface->setObjectName(QStringLiteral("bcbInterface"));
    bcbInterface->setEditable(false);
    bcbInterface->setFixedWidth(ListWidth);
    bcbInterface->setMaxVisibleItems(VisibleRows);
    m_item->setDefaultWidget(bcbInterface);
    connect(bcbInterface, &QComboBox::currentIndexChanged, this, &SkinSwitcher::bcbInterfaceChange);
}

QString SkinSwitcher::LibraryPath() const
{
    return m_context.gAppPath + QLatin1String(SkinLibrary::FileName);
}

void SkinSwitcher::Start()
{
    FillSkinList();
    ReadActiveStyle(m_context.options);
    m_lookAndFeel.SetCaptionFonts(BaseFont());
    SelectActiveStyle();
}

void SkinSwitcher::FillSkinList()
{
    // Filling selects nothing and switches nothing: the stored skin is selected afterwards.
    const QSignalBlocker blocker(bcbInterface);
    bcbInterface->clear();
    try {
        bcbInterface->addItems(ListSkinNames(LibraryPath()));
    } catch (const SkinLibraryError &error) {
        ShowErrorReport(error.text(m_context.gInterfaceLang));
    }
    bcbInterface->setCurrentIndex(-1);
}

void SkinSwitcher::SelectActiveStyle()
{
    // Without a skin library the stored choice is kept for when it is back.
    if (bcbInterface->count() == 0)
        return;
    // The stored name finds the skin wherever it stands now: a block before it
    // that lost its heading moves it up the list, and the number alone would
    // pick its neighbour. A name the list does not have leaves the number to
    // choose. Selecting is a change from the empty selection of the filled
    // list, so the choice is stored.
    const ReaderOptions &options = m_context.options;
    const int named = bcbInterface->findText(options.gActiveStyleName);
    bcbInterface->setCurrentIndex(named >= 0 ? named
                                             : ActiveStyleWithin(options.gActiveStyle, bcbInterface->count()) - 1);
}

void SkinSwitcher::bcbInterfaceChange()
{
    const QString name = bcbInterface->currentText();
    try {
        if (m_lookAndFeel.LoadSkin(LibraryPath(), name))
            m_lookAndFeel.ApplyUserSkin();
    } catch (const SkinLibraryError &error) {
        ShowErrorReport(error.text(m_context.gInterfaceLang));
    }
    StyleComponents(m_owner);
    m_context.options.gActiveStyle = bcbInterface->currentIndex() + 1;
    m_context.options.gActiveStyleName = name;
    WirteActiveStyle(m_context.options, m_context.gInterfaceLang);
    emit skinChanged();
}
