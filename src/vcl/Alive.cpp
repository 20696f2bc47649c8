// The weak component handle: a free notification that clears it.
#include "vcl/Alive.h"

class TAlive::TWatch : public TComponent {
public:
    explicit TWatch(TComponent* Target) : TComponent(nullptr), FTarget(Target)
    {
        if (FTarget) FreeNotification(FTarget);
    }
    ~TWatch() override
    {
        // Given back before TComponent's end, so the target hears nothing of the handle's going.
        if (FTarget) RemoveFreeNotification(FTarget);
    }
    TComponent* FTarget;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        if (Operation == opRemove && AComponent == FTarget) FTarget = nullptr;
    }
};

TAlive::TAlive(TComponent* Component) : FWatch(std::make_unique<TWatch>(Component)) {}

TAlive::~TAlive() = default;

TComponent* TAlive::Get() const { return FWatch->FTarget; }
