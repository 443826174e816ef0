# A notification channel is imported by "<project_id>/<id>".
terraform import velmora_notification_channel.example p-web/nc-5a6b7c8d
