// A small command-line parser for lumivox-cli: options may stand before or after the
// positional arguments; every command declares which options it takes.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

struct CliOptionSet {
  QSet<QString> valueOptions;  // --name VALUE (also --name=VALUE)
  QSet<QString> flagOptions;   // --name
};

class CliArgs {
 public:
  // Parses `args` (without the program and command names). On failure `error` names the
  // option at fault.
  static std::optional<CliArgs> Parse(const QStringList& args, const CliOptionSet& known,
                                      QString& error);

  const QStringList& Positional() const { return positional_; }
  bool Has(const QString& name) const { return values_.contains(name) || flags_.contains(name); }
  QString Value(const QString& name, const QString& fallback = QString()) const {
    return values_.value(name, fallback);
  }
  // Integer option within [min, max]; on a bad value `error` names the option.
  std::optional<int> IntValue(const QString& name, int fallback, int min, int max,
                              QString& error) const;

 private:
  QStringList positional_;
  QHash<QString, QString> values_;
  QSet<QString> flags_;
};
