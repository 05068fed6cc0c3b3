// The three controller queries: version, hardware parameter read and hardware parameter write.
// Each sends an empty payload and checks the fixed 52-byte reply.
#pragma once

#include <QString>

#include "model/hw_param.h"
#include "model/zyr_unit.h"

class TGetHWVersion : public TZYRUnit {
 public:
  TGetHWVersion();
  QString GetName() const override { return QStringLiteral("TGetHWVersion"); }
  void BuildFrame() override;
  // Builds "VEXA-<model> V<major> .<minor> .<build>" from reply bytes 16-19.
  bool DecodeRxData(const uint8_t* reply) override;

  QString VersionText;
  QString VersionMajor;
};

class TGetHWParam : public TZYRUnit {
 public:
  TGetHWParam();
  QString GetName() const override { return QStringLiteral("TGetHWParam"); }
  void BuildFrame() override;
  // Reply bytes 16-28 become record bytes 0-12; bytes 13-15 are not reported and stay.
  bool DecodeRxData(const uint8_t* reply) override;

  THWParam Params;
};

class TSetHWParam : public TZYRUnit {
 public:
  TSetHWParam();
  QString GetName() const override { return QStringLiteral("TSetHWParam"); }
  // The record travels in header bytes 16-31.
  void BuildFrame() override;
  // Reply byte 13 = 4 means the controller refused the record: the user is told at once.
  bool DecodeRxData(const uint8_t* reply) override;

  THWParam Params;
  // Set when a valid reply carried the refusal, as against no reply or a damaged one.
  bool Refused = false;
};
