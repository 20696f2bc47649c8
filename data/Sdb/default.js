Snippet library of the JavaScript wizards.
Each snippet: a line [name], a line #!START, its lines, a line #!END.

[SwitchPic]
#!START
function SwitchPic(name, src) {
  if (document.images && document.images[name]) {
    document.images[name].src = src;
  }
}
#!END

[PreloadPic]
#!START
function PreloadPic() {
  if (!document.images) return;
  if (!document.preloadedPics) document.preloadedPics = new Array();
  for (var i = 0; i < arguments.length; i++) {
    var pic = new Image();
    pic.src = arguments[i];
    document.preloadedPics[document.preloadedPics.length] = pic;
  }
}
#!END

[InitMsg]
#!START
var msgText = "";
var msgPos = 0;
var msgDelay = 100;
var msgTimer = null;
function InitMsg(text, delay) {
  msgText = text + "      ";
  msgPos = 0;
  if (delay) msgDelay = delay;
  if (msgTimer) clearTimeout(msgTimer);
  ProcessMsg();
}
#!END

[ProcessMsg]
#!START
function ProcessMsg() {
  if (msgText.length == 0) return;
  window.status = msgText.substring(msgPos) + msgText.substring(0, msgPos);
  msgPos = (msgPos + 1) % msgText.length;
  msgTimer = setTimeout("ProcessMsg()", msgDelay);
}
#!END
