-- Ardour's headless session through one plug-in (its format and name given
-- first, the folder third, the path of ardour_export.lua fourth): one second
-- exported, then the session closed. Prints "exported", then "closed" once the close returned.
local format, name, folder = arg[1], arg[2], arg[3]
dofile(arg[4])
local formats = {lxvst = ARDOUR.PluginType.LXVST, vst3 = ARDOUR.PluginType.VST3, lv2 = ARDOUR.PluginType.LV2}
local rate = 48000
local s = orbivane_session(folder, rate, formats[format], name)
orbivane_export(s, folder, "close", rate)
print("exported")
close_session()
print("closed")
