// Settings dialogs that are not there: showing one does nothing but note it.
#pragma once

#include "main/settings/SettingsWindows.h"

#include <QStringList>

class NoDialogs : public SettingsWindows {
public:
    QStringList shown;
    void ShowOptionsPage(const QString& key) override { shown << "Options:" + key; }
    void ShowParameters(int32_t section) override { shown << "Parameters:" + QString::number(section); }
};
