// TSimulatedController: the "Simulated controller" command. It runs a simulated card inside the
// program (on a free loopback port, in a thread of its own), points one panel's link at it and
// shows the virtual sign, so everything the operator sends can be seen without a sign. The
// panel's own link settings are put back when it stops, and they are the ones any save writes
// while it runs: the simulated link never reaches a program file.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QTcpSocket;
class TWindowHost;
class TZYRPanel;
class TVirtualSignWindow;

namespace sim {
class TSimulatedSign;
}

class TSimulatedController : public QObject {
  Q_OBJECT

 public:
  explicit TSimulatedController(TWindowHost& host);
  // Stops the card and closes the sign without touching the panel (the document may be gone).
  ~TSimulatedController() override;

  // The checkable command of the menu and the tool bar; its check mark follows IsRunning().
  void SetAction(QAction* action);

  // Starts the card for `panel`: the card begins with the panel's parameters and zones, the panel
  // talks to it, and the virtual sign opens. False, after telling the operator why, when the card
  // cannot start or does not answer; the panel is then as it was.
  bool Start(TZYRPanel& panel);
  // Stops the card, closes the sign and gives the panel its own link settings back.
  void Stop();
  bool IsRunning() const { return panel_ != nullptr; }

  // The start-up step's offer when no controller answered; true when the operator took it and
  // the simulated controller answers.
  bool OfferAtStartUp(TZYRPanel& panel);

  // Runs `work` (a save) with the panel's own link settings in place of the simulated ones.
  void WithRealLinks(const std::function<void()>& work);

  TZYRPanel* Panel() const { return panel_; }
  sim::TSimulatedSign* Sign() const { return sign_.get(); }
  TVirtualSignWindow* Window() const;

  static QString StartUpQuestion();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What a panel's link and the controller it last reached leave in the program file.
  struct TLinkSettings {
    int32_t linkType = 0;
    int32_t baudRate = 0;
    QString ipAddr;
    int32_t ipPort = 0;
    QString versionText;
    QString versionMajor;
    bool zonesSet = false;
  };
  static TLinkSettings readSettings(const TZYRPanel& panel);
  static void applySettings(TZYRPanel& panel, const TLinkSettings& settings);

  // The panel lets go of the card: its own socket and settings come back.
  void releaseLink(TZYRPanel& panel);
  void onTriggered(bool checked);
  // Stops once the window is no longer running a flow that talks to the card.
  void stopWhenIdle();
  void closeSign();
  void updateAction();

  TWindowHost& host_;
  QPointer<QAction> action_;
  std::unique_ptr<sim::TSimulatedSign> sign_;
  QPointer<TVirtualSignWindow> window_;
  // The panel's own connection to the card, so that the other panels' shared socket is left to
  // them.
  std::unique_ptr<QTcpSocket> socket_;
  QTcpSocket* previousSocket_ = nullptr;
  TZYRPanel* panel_ = nullptr;
  TLinkSettings real_;
  bool stopPending_ = false;
};
