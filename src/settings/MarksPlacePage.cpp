#include "MarksPlacePage.h"

#include "LanguageController.h"
#include "SettingsTexts.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel *Caption(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    LanguageController::markLayoutCaption(label);
    return label;
}

QLineEdit *Edit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// A file in the reader's home as they write it themselves.
QString ShownPath(const QString &path)
{
    const QString home = QDir::homePath() + QLatin1Char('/');
    return path.startsWith(home) ? QStringLiteral("~/") + path.mid(home.size()) : QDir::toNativeSeparators(path);
}

} // namespace

MarksPlacePage::MarksPlacePage(const QString &programFolder, QWidget *parent)
    : QWidget(parent)
    , m_read(MarksPlace::read(programFolder))
{
    setObjectName(QStringLiteral("tsMarks"));
    rbLocalFile = new QRadioButton(this);
    rbLocalFile->setObjectName(QStringLiteral("rbLocalFile"));
    LanguageController::markLayoutCaption(rbLocalFile);
    rbServer = new QRadioButton(this);
    rbServer->setObjectName(QStringLiteral("rbServer"));
    LanguageController::markLayoutCaption(rbServer);
    edServer = Edit("edServer", this);
    edServer->setPlaceholderText(QStringLiteral("máy-chủ/3050:ghi-chep"));
    edUser = Edit("edUser", this);
    edPassword = Edit("edPassword", this);
    edPassword->setEchoMode(QLineEdit::Password);
    lciServer = Caption("lciServer", this);
    lciUser = Caption("lciUser", this);
    lciPassword = Caption("lciPassword", this);
    lbPasswordKept = Caption("lbPasswordKept", this);
    lbPasswordKept->setForegroundRole(QPalette::PlaceholderText);
    lbWhen = Caption("lbWhen", this);
    lbWhen->setForegroundRole(QPalette::PlaceholderText);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(lciServer, edServer);
    form->addRow(lciUser, edUser);
    form->addRow(lciPassword, edPassword);
    form->addRow(QString(), lbPasswordKept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rbLocalFile);
    layout->addWidget(rbServer);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(lbWhen);

    (m_read.isServer() ? rbServer : rbLocalFile)->setChecked(true);
    edServer->setText(m_read.server);
    edUser->setText(m_read.user);
    edPassword->setText(m_read.password);
    connect(rbServer, &QRadioButton::toggled, this, &MarksPlacePage::showServerFields);
    showServerFields();
}

void MarksPlacePage::showServerFields()
{
    for (QWidget *field : {static_cast<QWidget *>(edServer), static_cast<QWidget *>(edUser),
                           static_cast<QWidget *>(edPassword)})
        field->setEnabled(rbServer->isChecked());
}

MarksPlace MarksPlacePage::place() const
{
    MarksPlace place;
    place.kind = rbServer->isChecked() ? MarksPlace::Kind::Server : MarksPlace::Kind::LocalFile;
    place.server = edServer->text().trimmed();
    place.user = edUser->text().trimmed();
    place.password = edPassword->text();
    return place;
}

QString MarksPlacePage::problem(InterfaceLanguage language) const
{
    const MarksPlace shown = place();
    if (!shown.isServer())
        return {};
    if (!MarksPlace::isServerAddress(shown.server))
        return SettingsTexts::ServerAddressWanted.in(language);
    if (shown.user.isEmpty())
        return SettingsTexts::ServerUserWanted.in(language);
    return {};
}

bool MarksPlacePage::keep()
{
    const MarksPlace shown = place();
    if (shown == m_read)
        return false;
    shown.write();
    m_read = shown;
    return true;
}

void MarksPlacePage::setCaptions(InterfaceLanguage language)
{
    rbLocalFile->setText(SettingsTexts::MarksInFile.in(language));
    rbServer->setText(SettingsTexts::MarksOnServer.in(language));
    lciServer->setText(SettingsTexts::Server.in(language));
    lciUser->setText(SettingsTexts::ServerUser.in(language));
    lciPassword->setText(SettingsTexts::ServerPassword.in(language));
    lbPasswordKept->setText(MarksPassword::keeper() == MarksPassword::Keeper::SecretStore
                                ? SettingsTexts::PasswordInSecretStore.in(language)
                                : SettingsTexts::PasswordInSettingsFile.in(language).arg(ShownPath(MarksPlace::userFilePath())));
    lbWhen->setText(SettingsTexts::MarksPlaceWhen.in(language));
}
