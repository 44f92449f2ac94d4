<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="props" tilewidth="48" tileheight="64" tilecount="2" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0" class="lamp">
  <image width="16" height="64" source="props/lamp.png"/>
 </tile>
 <tile id="1">
  <image width="48" height="40" source="../images/crate.png"/>
 </tile>
</tileset>
