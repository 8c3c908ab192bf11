object Form1: TForm
  object Control1: TQXContactsTable
    ItemLineHeight = -32767
    CaptionHeight = -32767
    ColumnWidth = -32767
    ItemTextWidth = -32767
    BorderWidth = -32767
    MaxItemHintWidth = -32767
  end
end
