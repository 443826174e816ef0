resource "velmora_backup_vault" "nightly" {
  name = "nightly"
}

resource "velmora_volume" "ledger" {
  name          = "ledger"
  size_bytes    = 21474836480
  storage_class = "standard"
}

resource "velmora_backup_plan" "example" {
  name            = "ledger-nightly"
  schedule_cron   = "0 3 * * *"
  retention_count = 14
  vault_id        = velmora_backup_vault.nightly.id
  volume_ids      = [velmora_volume.ledger.id]
}
