#pragma once
// The caller and selector texts of host messages, and the host's own notifier types.

// Life cycle.
inline constexpr char kCallerInterface[] = "SP Interface";
inline constexpr char kSelectorStartup[] = "Startup";
inline constexpr char kSelectorShutdown[] = "Shutdown";
inline constexpr char kSelectorAbout[] = "About";

// Unloading and reloading a plug-in's library; the globals block stays with the host.
inline constexpr char kCallerAccess[] = "SP Access";
inline constexpr char kSelectorUnload[] = "Unload";
inline constexpr char kSelectorReload[] = "Reload";

inline constexpr char kCallerNotifier[] = "AI Notifier";
inline constexpr char kSelectorNotify[] = "AI Notify";

inline constexpr char kCallerMenu[] = "AI Menu";
inline constexpr char kSelectorGo[] = "AI Go";
inline constexpr char kSelectorUpdate[] = "AI Update";

inline constexpr char kCallerTimer[] = "AI Timer";
// The timer's selector is "AI Go" too (kSelectorGo).

inline constexpr char kCallerActionManager[] = "Action Manager";
inline constexpr char kSelectorDoAction[] = "Do Action";

// Sent once, after every plug-in has started.
inline constexpr char kApplicationStartedNotifier[] = "AI Application Started Notifier";
