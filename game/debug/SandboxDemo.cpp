#include "game/debug/SandboxDemo.h"

#include "game/audio/AudioController.h"
#include "game/menus/PanelUIBase.h"
#include "game/tasks/EZ_Time.h"

void SandboxDemo::OnFirstFrame() {
    if (panel) panel->ShowHide(true);
    connection_ = PanelUIBase::OnAgain.Connect([self = platform::Ref<SandboxDemo>(this)] {
        if (!self) return;
        self->PlayClip();
        // Again hides the panel; a show inside the hide's 0.2 s would be undone, so wait it out.
        self->CallLater(&SandboxDemo::ShowPanel, 0.25f);
    });
    PlayClip();
}

void SandboxDemo::ShowPanel() {
    if (panel) panel->ShowHide(true);
}

void SandboxDemo::OnDestroy() {
    PanelUIBase::OnAgain.Disconnect(connection_);
}

void SandboxDemo::PlayClip() {
    Qesk::AudioController::Play(clip);
}

void SandboxDemo::OnFrame() {
    if (!timeLabel) return;
    if (!EZ_Time::isReady) {
        shownReady_ = false;
        timeLabel->text = "Server time: fetching…";
        return;
    }
    if (shownReady_) return;
    shownReady_ = true;
    const platform::DateTime& t = EZ_Time::myDateTime;
    timeLabel->text =
        "Server time: " + t.ToString() + (EZ_Time::noInternet ? "  (no server: local clock)" : "");
}
