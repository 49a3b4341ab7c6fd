#pragma once

#include <QFont>
#include <QString>

class QObject;

// The family of the base font: "Segoe UI" where it is installed, otherwise an
// installed sans-serif face that covers Vietnamese.
QString BaseFontFamily();

// "Segoe UI" (or its stand-in) 10 pt, antialiased.
QFont BaseFont();

// Gives one component the base font according to its kind; tree views, HTML
// views, splitters and other kinds keep theirs.
void StyleComponent(QObject *component);

// StyleComponent on every component below the owner, in creation order.
void StyleComponents(QObject *owner);
