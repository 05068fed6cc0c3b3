/*
 * Splits a command's words into positional arguments, flags and valued options against a known set
 * of option names, and reads a valued option back as an integer within a range. Parse stops at the
 * first bad word, fills `error` and returns nothing.
 */
#include "cli/cli_args.h"

std::optional<CliArgs> CliArgs::Parse(const QStringList& args, const CliOptionSet& known,
                                      QString& error) {
  CliArgs out;
  bool onlyPositional = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    // A lone "--" ends the options once; every later word, a second "--" included, is positional,
    // and so is any word with a single dash.
    if (onlyPositional || !a.startsWith(QLatin1String("--")) || a == QLatin1String("--")) {
      if (a == QLatin1String("--") && !onlyPositional) {
        onlyPositional = true;
        continue;
      }
      out.positional_.append(a);
      continue;
    }
    QString name = a.mid(2);
    QString inlineValue;
    bool hasInline = false;
    const int eq = name.indexOf(QLatin1Char('='));
    if (eq >= 0) {
      inlineValue = name.mid(eq + 1);
      name = name.left(eq);
      hasInline = true;
    }
    if (known.flagOptions.contains(name)) {
      if (hasInline) {
        error = QStringLiteral("option --%1 takes no value").arg(name);
        return std::nullopt;
      }
      out.flags_.insert(name);
    } else if (known.valueOptions.contains(name)) {
      if (hasInline) {
        out.values_.insert(name, inlineValue);
      } else if (i + 1 < args.size()) {
        out.values_.insert(name, args.at(++i));
      } else {
        error = QStringLiteral("option --%1 needs a value").arg(name);
        return std::nullopt;
      }
    } else {
      error = QStringLiteral("unknown option --%1").arg(name);
      return std::nullopt;
    }
  }
  return out;
}

std::optional<int> CliArgs::IntValue(const QString& name, int fallback, int min, int max,
                                     QString& error) const {
  // An absent option yields `fallback` as it is, without the range check.
  if (!values_.contains(name)) return fallback;
  bool ok = false;
  const int v = values_.value(name).toInt(&ok);
  // The range is inclusive; an empty value such as "--count=" fails toInt and is reported like an
  // out-of-range number.
  if (!ok || v < min || v > max) {
    error = QStringLiteral("option --%1: expected a number from %2 to %3, got \"%4\"")
                .arg(name)
                .arg(min)
                .arg(max)
                .arg(values_.value(name));
    return std::nullopt;
  }
  return v;
}
