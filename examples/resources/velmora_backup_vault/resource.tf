resource "velmora_backup_vault" "example" {
  name = "offsite"
}
